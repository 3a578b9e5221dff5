/*
 * Turns the parsed filter and file type options into search criteria and a list of specifications.
 * Each reader returns the usage error's text, empty when all is well, and the first error ends the
 * reading, so what was filled in by then is of use only after an empty result. The two type
 * readers share TypesOf, which merges --type-add with the settings and the built-in types.
 */
#include "cli/FilterOptions.h"

#include "cli/IntArgument.h"
#include "cli/UserFileTypes.h"
#include "search/FileTypes.h"
#include "search/FilterValues.h"

namespace cli {
namespace {

// The sign picks the bound: +10k sets largerThan and -10k sets smallerThan. The other bound keeps
// its value.
std::string ReadSize(const std::string& value, search::FilterCrit& filters)
{
    std::uint64_t bytes = 0;
    const bool larger = value.starts_with('+');
    const bool smaller = value.starts_with('-');
    // The sign is tested first, since substr(1) throws on an empty value; a value with a sign has
    // at least one character.
    if ((!larger && !smaller) || !search::ParseSize(std::string_view(value).substr(1), bytes))
        return "--size takes +SIZE (larger than) or -SIZE (smaller than), SIZE a number of "
               "bytes with k, M or G after it if wanted, not \"" + value + "\"";
    (larger ? filters.largerThan : filters.smallerThan) = bytes;
    return {};
}

// Leaves seconds as it was when the option is absent; of several dates the last one counts.
std::string ReadDate(const ArgParser& args, const char* name, std::int64_t& seconds)
{
    if (!args.Has(name))
        return {};
    const std::string& value = args.Values(name).back();
    if (!search::ParseDate(value, seconds))
        return std::string("--") + name + " takes a date, YYYY-MM-DD with HH:MM after it if wanted, not \""
               + value + "\"";
    return {};
}

// --max-depth counts as rg's and find's do: a searched folder's own files are one level deep.
std::string ReadMaxDepth(const ArgParser& args, search::FilterCrit& filters)
{
    if (!args.Has("max-depth"))
        return {};
    int levels = 0;
    if (!ParseIntArgument(args.Values("max-depth").back(), levels) || levels < 1)
        return "--max-depth takes a whole number from 1 up (1: the searched folders' own files)";
    // The filter counts levels below the searched folder, from 0: --max-depth 1 becomes 0, 3
    // becomes 2. The check above keeps it from going negative.
    filters.maxDepth = levels - 1;
    return {};
}

} // namespace

std::string ReadFilters(const ArgParser& args, search::FilterCrit& filters)
{
    filters.ignoreFiles = args.Has("ignore-files") && args.Overrides("ignore-files", "no-ignore");
    filters.ignoreVcs = !args.Has("no-ignore-vcs");
    filters.ignoreParents = !args.Has("no-ignore-parent");
    filters.hidden = args.Has("hidden");
    filters.followLinks = args.Has("follow");
    filters.skipBinary = args.Has("skip-binary") && args.Overrides("skip-binary", "binary");
    if (std::string error = ReadMaxDepth(args, filters); !error.empty())
        return error;
    // Every --size is read, not just the last, so +1k with -1M sets both ends of a range; of two
    // with the same sign the later one counts.
    for (const std::string& value : args.Values("size"))
        if (std::string error = ReadSize(value, filters); !error.empty())
            return error;
    if (args.Has("changed-within")) {
        const std::string& value = args.Values("changed-within").back();
        if (!search::ParseAge(value, filters.changedWithin))
            return "--changed-within takes a number and s, m, h, d or w (7d, 2h), not \"" + value
                   + "\"";
    }
    if (std::string error = ReadDate(args, "changed-after", filters.changedAfter); !error.empty())
        return error;
    return ReadDate(args, "changed-before", filters.changedBefore);
}

std::vector<search::FileType> TypesOf(const ArgParser& args)
{
    std::vector<search::FileType> own;
    for (const std::string& added : args.Values("type-add")) {
        std::vector<search::FileType> parsed = search::ParseFileTypes(added);
        own.insert(own.end(), parsed.begin(), parsed.end());
    }
    // The types of --type-add are in the list already, so a type of the settings with the same
    // name is passed over.
    for (const search::FileType& type : search::ParseFileTypes(UserFileTypesText()))
        if (!search::FindFileType(own, type.name))
            own.push_back(type);
    return search::AllFileTypes(own);
}

std::string ReadTypes(const ArgParser& args, std::string& specs)
{
    // Checked before the return below, so a malformed --type-add is an error even without --type.
    for (const std::string& added : args.Values("type-add"))
        if (added.find('|') != std::string::npos || search::ParseFileTypes(added).size() != 1)
            return "--type-add takes NAME=SPECS, not \"" + added + "\"";
    if (!args.Has("type"))
        return {};
    const std::vector<search::FileType> types = TypesOf(args);
    // The specs come in holding the default, which would widen the search beyond the types asked
    // for; those given by -f or -g stay and the types add to them.
    if (!args.Has("specs") && !args.Has("glob"))
        specs.clear();
    for (const std::string& name : args.Values("type")) {
        const search::FileType* type = search::FindFileType(types, name);
        if (!type)
            return "no file type is called \"" + name + "\" (--type-list lists them)";
        // Specifications are joined by semicolons: *.c and then *.h give *.c;*.h.
        specs.append(specs.empty() ? "" : ";").append(type->specs);
    }
    return {};
}

std::string TypeList(const ArgParser& args)
{
    std::string list;
    for (const search::FileType& type : TypesOf(args))
        list.append(type.name).append(": ").append(type.specs).append("\n");
    return list;
}

} // namespace cli
