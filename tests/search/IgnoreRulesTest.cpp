#include "search/IgnoreRules.h"
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using search::IgnoreFile;
using search::IgnoreRules;
using testsupport::TempDir;

constexpr const char* kGit = "/usr/bin/git";

// A tree of files (ignore files among them) in a fresh git repository: every file and folder
// of it is asked of git check-ignore and of the rules.
struct TreeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // path, contents
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.name;
}

const TreeCase kTrees[] = {
    {"NamesAndSuffixes",
     {{".gitignore", "*.o\nbuild\n"}, {"a.o", ""}, {"src/b.o", ""}, {"src/b.c", ""},
      {"build/x.c", ""}, {"src/build/y.c", ""}, {"buildx/z.c", ""}, {"a.oo", ""}}},
    {"Anchored",
     {{".gitignore", "/top.txt\nsub/mid.txt\n"}, {"top.txt", ""}, {"d/top.txt", ""},
      {"sub/mid.txt", ""}, {"x/sub/mid.txt", ""}}},
    {"FoldersOnly",
     {{".gitignore", "logs/\n"}, {"logs/a", ""}, {"d/logs", ""}, {"d/logs2/a", ""},
      {"e/logs/b", ""}}},
    {"Negation",
     {{".gitignore", "*.log\n!keep.log\n"}, {"a.log", ""}, {"keep.log", ""}, {"d/keep.log", ""},
      {"d/b.log", ""}}},
    {"NoReincludeBelowIgnoredFolder",
     {{".gitignore", "out/\n!out/keep.txt\n"}, {"out/keep.txt", ""}, {"out/other.txt", ""}}},
    {"ReincludeThroughStar",
     {{".gitignore", "/*\n!/src\n/src/*\n!/src/main.c\n"}, {"a.txt", ""}, {"src/main.c", ""},
      {"src/other.c", ""}, {"lib/x.c", ""}}},
    {"DoubleStars",
     {{".gitignore", "**/cache\nfoo/**/bar\ndocs/**\nx**y\n"}, {"cache/a", ""},
      {"p/q/cache/b", ""}, {"foo/bar", ""}, {"foo/a/b/bar", ""}, {"foo/bar2", ""},
      {"docs/x/y", ""}, {"docsx/y", ""}, {"xay", ""}, {"xa/y", ""}}},
    {"Wildcards",
     {{".gitignore", "a*b\n*.[ch]\nfile?.txt\n[!x]y.dat\n"}, {"ab", ""}, {"axxb", ""},
      {"a/b", ""}, {"x.c", ""}, {"x.h", ""}, {"x.cc", ""}, {"file1.txt", ""},
      {"file12.txt", ""}, {"zy.dat", ""}, {"xy.dat", ""}}},
    {"EscapesAndSpaces",
     {{".gitignore", "\\#hash\n\\!bang\ntrail\\ \nsp  \n#comment\n  lead\n"}, {"#hash", ""},
      {"!bang", ""}, {"trail ", ""}, {"sp", ""}, {"#comment", ""}, {"  lead", ""},
      {"lead", ""}}},
    {"NestedFiles",
     {{".gitignore", "*.tmp\n/local\n"}, {"sub/.gitignore", "!keep.tmp\n/local\n"},
      {"a.tmp", ""}, {"local", ""}, {"sub/keep.tmp", ""}, {"sub/x.tmp", ""},
      {"sub/local", ""}, {"sub/d/local", ""}, {"sub/d/keep.tmp", ""}}},
    {"NestedAnchoredBelowFolder",
     {{"a/.gitignore", "b/c\n*.x\n"}, {"a/b/c", ""}, {"b/c", ""}, {"a/q/b/c", ""},
      {"a/y.x", ""}, {"y.x", ""}}},
    {"Classes",
     {{".gitignore", "[[:digit:]]*\n*[[:upper:]]\n[]q]x\n[a-c]z\n"}, {"1a", ""}, {"a1", ""},
      {"aB", ""}, {"ab", ""}, {"]x", ""}, {"qx", ""}, {"bz", ""}, {"dz", ""}}},
    {"StarInTheMiddle",
     {{".gitignore", "a/*/c\n"}, {"a/b/c", ""}, {"a/b/d/c", ""}, {"a/c", ""}}},
    {"UnclosedBracketAndBackslashes",
     {{".gitignore", "[ab\nq\\*\n"}, {"[ab", ""}, {"a", ""}, {"q*", ""}, {"qq", ""}}},
    {"LastLineWins",
     {{".gitignore", "!*.c\n*.c\n*.h\n!*.h\n"}, {"a.c", ""}, {"a.h", ""}}},
    {"CarriageReturns",
     {{".gitignore", "cr.txt\r\nplain\n"}, {"cr.txt", ""}, {"plain", ""}}},
};

struct Verdict {
    bool ignored = false;
    std::string source; // the ignore file below the tree and the line, "" when none decided
};

// git check-ignore's verdict on each path.
std::map<std::string, Verdict> AskGit(const TempDir& tree, const std::vector<std::string>& paths)
{
    std::vector<std::string> args{"-C", tree.Path(), "-c", "core.excludesFile=/dev/null",
                                  "-c", "core.quotePath=false", "check-ignore", "-v", "-n"};
    args.insert(args.end(), paths.begin(), paths.end());
    const auto result = testsupport::RunCommand(kGit, args);
    // Each line: SOURCE:LINE:PATTERN, a tab and the path; "::" and the path when none fits.
    std::map<std::string, Verdict> verdicts;
    std::size_t start = 0;
    for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = result.out.substr(start, end - start);
        const std::size_t tab = line.rfind('\t');
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (tab == std::string::npos || second == std::string::npos)
            continue;
        Verdict& verdict = verdicts[line.substr(tab + 1)];
        const std::string pattern = line.substr(second + 1, tab - second - 1);
        verdict.ignored = !pattern.empty() && pattern[0] != '!';
        if (first > 0)
            verdict.source = line.substr(0, second);
    }
    return verdicts;
}

// The rules' verdict, as a walk reaches the path: each folder on the way decided first.
Verdict AskRules(const TempDir& tree, const std::string& path, bool isFolder)
{
    std::shared_ptr<const IgnoreRules> rules;
    std::string folder = tree.Path();
    std::size_t at = 0;
    for (;;) {
        IgnoreRules::FolderFiles files;
        files.git = IgnoreFile::Read(-1, {}, folder + "/.gitignore");
        files.isRepositoryTop = at == 0;
        rules = IgnoreRules::ForFolder(rules, files, folder.size() + 1, {}, nullptr);
        const std::size_t slash = path.find('/', at);
        const bool last = slash == std::string::npos;
        const std::string full = tree.Path() + "/" + path.substr(0, last ? path.size() : slash);
        const IgnoreFile* file = nullptr;
        const search::IgnorePattern* pattern =
            rules->Decide(full, folder.size() + 1, last ? isFolder : true, file);
        if (pattern && !pattern->negated)
            return {true, file->Path().substr(tree.Path().size() + 1) + ":"
                              + std::to_string(pattern->line)};
        if (last)
            return {false, pattern ? file->Path().substr(tree.Path().size() + 1) + ":"
                                         + std::to_string(pattern->line)
                                   : ""};
        folder = full;
        at = slash + 1;
    }
}

class IgnoreRulesAgainstGit : public testing::TestWithParam<TreeCase> {};

TEST_P(IgnoreRulesAgainstGit, EveryFileAndFolder)
{
    const TreeCase& tree = GetParam();
    TempDir dir;
    ASSERT_EQ(testsupport::RunCommand(kGit, {"init", "-q", dir.Path()}).status, 0);
    std::map<std::string, bool> paths; // path, is a folder
    for (const auto& [path, contents] : tree.files) {
        dir.Write(path, contents);
        paths[path] = false;
        for (std::size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            paths[path.substr(0, slash)] = true;
    }
    std::vector<std::string> asked;
    for (const auto& entry : paths)
        asked.push_back(entry.first);
    const auto git = AskGit(dir, asked);
    ASSERT_EQ(git.size(), asked.size());
    for (const auto& [path, isFolder] : paths) {
        SCOPED_TRACE(path);
        const Verdict expected = git.at(path);
        const Verdict got = AskRules(dir, path, isFolder);
        EXPECT_EQ(got.ignored, expected.ignored);
        EXPECT_EQ(got.source, expected.source);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, IgnoreRulesAgainstGit, testing::ValuesIn(kTrees),
                         testsupport::CaseName());

} // namespace
