/*
 * Turns the parsed options, the operands and the finished matcher into the criteria and settings
 * of a directory walk. Lists given through repeated options are joined with semicolons, wildcards
 * to leave out are kept apart, and limits are checked on the joined result. The first problem
 * stops the work and comes back as text for a usage error.
 */
#include "cli/WalkArguments.h"

#include "cli/FilterOptions.h"
#include "cli/IntArgument.h"
#include "platform/CodePage.h"
#include "search/SearchThd.h"
#include "search/SpecList.h"

namespace cli {
namespace {

// The options bar holds at most this much of a search text or a specification list.
constexpr std::size_t kMaxCriteriaLength = 511;

// Joins {*.c, *.h} into *.c;*.h. The separator depends on what has been gathered so far, so empty
// leading items leave no semicolon in front.
std::string JoinLists(const std::vector<std::string>& lists)
{
    std::string joined;
    for (const std::string& list : lists)
        joined.append(joined.empty() ? "" : ";").append(list);
    return joined;
}

// The specification lists of -f and the wildcards of -g, in one list; every file without
// either (a -g '!GLOB' takes nothing in: it goes to excluded). The usage error's text, or null.
const char* ReadSpecs(const ArgParser& args, std::string& specs,
                      std::vector<std::string>& excluded)
{
    // For example, -f '*.c' -g '*.h' -g '!x.h' gives the list *.c;*.h and excludes x.h.
    specs = JoinLists(args.Values("specs"));
    bool included = false;
    for (const std::string& glob : args.Values("glob")) {
        const bool excludes = !glob.empty() && glob.front() == '!';
        const std::string name = excludes ? glob.substr(1) : glob;
        if (name.empty())
            return "a glob (-g) is empty";
        // A separator inside a glob would split it into several items once it is joined to the
        // list.
        if (name.find_first_of(search::kListSeparators) != std::string::npos
            || name.find('/') != std::string::npos)
            return "a glob (-g) is one wildcard of names, without / ; , or |";
        if (excludes) {
            excluded.push_back(name);
            continue;
        }
        included = true;
        specs.append(specs.empty() ? "" : ";").append(name);
    }
    // With only excluding globs the list would be empty, so every file is taken and the exclusions
    // narrow that. An -f with an empty value does not get this default.
    if (!args.Has("specs") && !included)
        specs = ".*";
    return nullptr;
}

} // namespace

// An empty result means success. After an error walk may be partly filled and should not be used.
std::string ReadWalkArguments(const ArgParser& args, const search::Matcher& matcher,
                              std::vector<std::string> operands, WalkArguments& walk)
{
    search::CSearchCrit& criteria = walk.criteria;
    criteria.m_text = matcher.Text();
    criteria.m_regex = matcher.IsRegex();
    criteria.m_multiline = matcher.Rules().multiline;
    criteria.m_encoding = matcher.Rules().encoding;
    if (const char* error = ReadSpecs(args, criteria.m_specs, walk.excludedNames))
        return error;
    if (std::string error = ReadTypes(args, criteria.m_specs); !error.empty())
        return error;
    if (std::string error = ReadFilters(args, criteria.m_filters); !error.empty())
        return error;
    criteria.m_paths = JoinLists(args.Values("paths"));
    criteria.m_skipFolders = JoinLists(args.Values("skip"));
    // Excluded names join the folders to skip as well, so -g '!build' also applies to a folder of
    // that name.
    for (const std::string& name : walk.excludedNames)
        criteria.m_skipFolders.append(criteria.m_skipFolders.empty() ? "" : ";").append(name);
    if (criteria.m_specs.empty())
        return "the file specification list is empty";
    // Checked on the joined list, after ReadTypes has had its turn with it: 511 bytes pass, 512 do
    // not.
    if (criteria.m_specs.size() > kMaxCriteriaLength)
        return "the search text and the specifications hold at most 511 bytes";
    int threads = 0;
    // The last --threads counts, and its range is tested only once it has parsed; without the
    // option the value stays 0.
    if (args.Has("threads")
        && (!ParseIntArgument(args.Values("threads").back(), threads) || threads < 0
            || threads > static_cast<int>(search::CSearchThd::kMaxThreads)))
        return "the thread count must be a whole number from 0 to 1024";
    walk.threads = static_cast<unsigned>(threads);
    criteria.m_specs = platform::LowerCased(criteria.m_specs);
    criteria.m_deep = args.Has("recursive");
    criteria.m_inArchives = args.Has("search-zip");
    criteria.m_inDocuments = args.Has("documents");
    criteria.m_matchCase = matcher.Rules().matchCase;
    criteria.m_wholeWords = matcher.Rules().wholeWords;
    // Operands stay a vector apart from m_paths, so a name that contains a semicolon is not split.
    walk.wholePaths = std::move(operands);
    // The current folder stands in only when neither --paths nor an operand names a place.
    if (criteria.m_paths.empty() && walk.wholePaths.empty())
        walk.wholePaths.emplace_back(".");
    return {};
}

} // namespace cli
