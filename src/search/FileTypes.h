#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// A named set of file specifications ("c": "*.c;*.h"), picked instead of writing them.
struct FileType {
    std::string name;
    std::string specs; // a specification list, separated by ";"
};

// The program's own types, by name.
const std::vector<FileType>& BuiltInFileTypes();

// The user's own types as the settings keep them, one "NAME=SPECS" a line or separated by
// "|" (a name may not hold "=" or "|"); lines that are no such pair are left out.
std::vector<FileType> ParseFileTypes(std::string_view text);
std::string WriteFileTypes(const std::vector<FileType>& types);

// The user's types, then the built-in ones that the user's do not replace, sorted by name (of
// two of the user's with one name, the first counts).
std::vector<FileType> AllFileTypes(const std::vector<FileType>& own);

// The type of that name among types, or null.
const FileType* FindFileType(const std::vector<FileType>& types, std::string_view name);

} // namespace search
