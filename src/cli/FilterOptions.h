#pragma once

#include "cli/ArgParser.h"
#include "search/FileTypes.h"
#include "search/FilterCrit.h"

#include <string>
#include <vector>

namespace cli {

// Reads the filter options of trawlix-cli search (--ignore-files, --hidden, --follow,
// --max-depth, --size, --changed-*, --binary, --skip-binary) into filters; the usage error's
// text, or empty.
std::string ReadFilters(const ArgParser& args, search::FilterCrit& filters);

// Adds the specifications of each --type to specs (in place of the default when neither -f nor
// -g was given); the usage error's text, or empty.
std::string ReadTypes(const ArgParser& args, std::string& specs);

// The built-in file types with the user's own of the program's settings, and those of
// --type-add after them.
std::vector<search::FileType> TypesOf(const ArgParser& args);

// What --type-list prints: each type's name and specifications, one a line.
std::string TypeList(const ArgParser& args);

} // namespace cli
