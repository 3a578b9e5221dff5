#include "search/IgnoreRules.h"
#include "search/SearchThd.h"
#include "search/UserExcludes.h"
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using search::IgnoreFile;
using search::IgnoreRules;
using testsupport::TempDir;

constexpr const char* kGit = "/usr/bin/git";

// Where a case writes the user's excludes file, and the repository's own excludes.
constexpr std::string_view kUserExcludes = "~user-excludes";
constexpr std::string_view kRepositoryExcludes = ".git/info/exclude";

// A tree of files (ignore files among them) in a fresh git repository: every file and folder
// of it is asked of git check-ignore and of the rules, and the walk of the listed folder below
// it lists what git keeps.
struct TreeCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files; // path, contents
    std::string listed = {};                                 // below the tree, "" for all of it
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
    {"RepositoryAndUserExcludes",
     {{std::string(kRepositoryExcludes), "*.ex\n!*.gl\n"}, {std::string(kUserExcludes), "*.gl\n*.us\n"},
      {".gitignore", "!keep.ex\n"}, {"a.ex", ""}, {"keep.ex", ""}, {"b.gl", ""}, {"c.us", ""},
      {"d/e.us", ""}}},
    {"ParentFilesOfAListedFolder",
     {{".gitignore", "*.o\n/sub/skip/\nsub/top\n"}, {"sub/.gitignore", "!keep.o\n"},
      {"sub/a.o", ""}, {"sub/keep.o", ""}, {"sub/skip/x", ""}, {"sub/top", ""}, {"sub/c", ""},
      {"other.o", ""}},
     "sub"},
};

// The environment git and the program read the user's configuration from, pointed into the
// test's folder for as long as it lives.
class UserConfiguration {
public:
    explicit UserConfiguration(const TempDir& dir)
    {
        Set("GIT_CONFIG_NOSYSTEM", "1");
        Set("GIT_CONFIG_GLOBAL", dir.Write("gitconfig", "[core]\n\texcludesFile = \"" + Excludes(dir) + "\"\n"));
    }
    ~UserConfiguration()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    UserConfiguration(const UserConfiguration&) = delete;
    UserConfiguration& operator=(const UserConfiguration&) = delete;

    static std::string Excludes(const TempDir& dir) { return dir.Join("excludes"); }

private:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

struct Verdict {
    bool ignored = false;
    std::string source; // the ignore file below the tree and the line, "" when none decided
};

// git check-ignore's verdict on each path.
std::map<std::string, Verdict> AskGit(const TempDir& tree, const std::vector<std::string>& paths)
{
    std::vector<std::string> args{"-C", tree.Path(), "-c", "core.quotePath=false",
                                  "check-ignore", "-v", "-n"};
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
        // The user's excludes file lies outside the tree: git names it by its full path.
        if (verdict.source.starts_with('/'))
            verdict.source = "~" + verdict.source.substr(verdict.source.rfind('/') + 1);
    }
    return verdicts;
}

// A file's path below the tree, or "~" and its name outside it.
std::string Below(const TempDir& tree, const std::string& path)
{
    if (path.starts_with(tree.Path() + "/"))
        return path.substr(tree.Path().size() + 1);
    return "~" + path.substr(path.rfind('/') + 1);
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
        if (at == 0)
            files.exclude = IgnoreFile::Read(-1, {}, folder + "/" + std::string(kRepositoryExcludes));
        rules = IgnoreRules::ForFolder(rules, files, folder.size() + 1, {},
                                       search::UserExcludesFile());
        const std::size_t slash = path.find('/', at);
        const bool last = slash == std::string::npos;
        const std::string full = tree.Path() + "/" + path.substr(0, last ? path.size() : slash);
        const IgnoreFile* file = nullptr;
        const search::IgnorePattern* pattern =
            rules->Decide(full, folder.size() + 1, last ? isFolder : true, file);
        const std::string source = !pattern ? ""
                                   : Below(tree, file->Path()) + ":" + std::to_string(pattern->line);
        if ((pattern && !pattern->negated) || last)
            return {pattern && !pattern->negated, source};
        folder = full;
        at = slash + 1;
    }
}

// Every file and folder of the case, made in a fresh repository in dir (the user's excludes
// beside it), with whether it is a folder.
std::map<std::string, bool> MakeTree(const TempDir& dir, const TempDir& user, const TreeCase& tree)
{
    EXPECT_EQ(testsupport::RunCommand(kGit, {"init", "-q", dir.Path()}).status, 0);
    std::map<std::string, bool> paths;
    for (const auto& [path, contents] : tree.files) {
        if (path == kUserExcludes) {
            user.Write("excludes", contents);
            continue;
        }
        dir.Write(path, contents);
        if (path == kRepositoryExcludes)
            continue;
        paths[path] = false;
        for (std::size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            paths[path.substr(0, slash)] = true;
    }
    return paths;
}

std::map<std::string, Verdict> AskGitAbout(const TempDir& dir,
                                           const std::map<std::string, bool>& paths)
{
    std::vector<std::string> asked;
    for (const auto& entry : paths)
        asked.push_back(entry.first);
    auto verdicts = AskGit(dir, asked);
    EXPECT_EQ(verdicts.size(), asked.size());
    return verdicts;
}

// Every ignore file read, hidden names taken.
constexpr search::FilterCrit kAsGit{.ignoreFiles = true, .hidden = true};

// The files below the tree that a search of the listed folder lists, in its order.
std::vector<std::string> WalkedFiles(const TempDir& dir, const std::string& listed, unsigned threads,
                                     const search::FilterCrit& filters = kAsGit)
{
    search::CSearchCrit criteria;
    criteria.m_text = "\\?";
    criteria.m_specs = "*";
    criteria.m_paths = listed.empty() ? dir.Path() : dir.Join(listed);
    criteria.m_deep = true;
    criteria.m_filters = filters;
    search::CSearchThd search(criteria, {});
    search.SetThreads(threads);
    search.Progress().SetWindowExists(true);
    EXPECT_TRUE(search.Start());
    search.Wait();
    std::vector<std::string> files;
    for (const std::string& path : search.Found())
        files.push_back(path.substr(dir.Path().size() + 1));
    return files;
}

class IgnoreRulesAgainstGit : public testing::TestWithParam<TreeCase> {};

TEST_P(IgnoreRulesAgainstGit, EveryFileAndFolder)
{
    const TreeCase& tree = GetParam();
    TempDir dir;
    TempDir user;
    const UserConfiguration configuration(user);
    const std::map<std::string, bool> paths = MakeTree(dir, user, tree);
    const auto git = AskGitAbout(dir, paths);
    ASSERT_EQ(git.size(), paths.size());
    for (const auto& [path, isFolder] : paths) {
        SCOPED_TRACE(path);
        const Verdict expected = git.at(path);
        const Verdict got = AskRules(dir, path, isFolder);
        EXPECT_EQ(got.ignored, expected.ignored);
        EXPECT_EQ(got.source, expected.source);
    }
}

TEST_P(IgnoreRulesAgainstGit, WalkListsWhatGitKeeps)
{
    const TreeCase& tree = GetParam();
    TempDir dir;
    TempDir user;
    const UserConfiguration configuration(user);
    const std::map<std::string, bool> paths = MakeTree(dir, user, tree);
    const auto git = AskGitAbout(dir, paths);
    std::vector<std::string> kept;
    const std::string below = tree.listed.empty() ? "" : tree.listed + "/";
    for (const auto& [path, isFolder] : paths)
        if (!isFolder && path.starts_with(below) && git.count(path) && !git.at(path).ignored)
            kept.push_back(path);
    const std::vector<std::string> serial = WalkedFiles(dir, tree.listed, 1);
    std::vector<std::string> sorted = serial;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, kept);
    EXPECT_EQ(WalkedFiles(dir, tree.listed, 4), serial);
}

INSTANTIATE_TEST_SUITE_P(Trees, IgnoreRulesAgainstGit, testing::ValuesIn(kTrees),
                         testsupport::CaseName());

// Trees made from pools of patterns and paths, each with a few patterns at its top and a few
// in one of its folders, the same ones at every run.
std::vector<TreeCase> GeneratedTrees()
{
    static const char* const kPatterns[] = {
        "*.o",       "!keep.o",  "build/",     "/build",    "build",      "a/**/z",
        "**/cache",  "docs/**",  "*.[ch]",     "!*.h",      "sub/",       "/sub/x",
        "x*",        "?y",       "[!a]*.txt",  "\\#*",      "deep/*/f",   "!**/keep*",
        "*.txt",     "!sub/*.txt", "z",        "/z/",       "a/b",        "**/b/**",
        "*~",        "name\\ ",  "[a-c]*",     "!/a",       "*/f",        "!build",
        "**/",       "/*",       "!/sub",      "c.o",       "q/",         "*[[:digit:]]",
    };
    static const char* const kPaths[] = {
        "a/b/c.o", "a/keep.o", "build/x",  "sub/build/y", "src/build", "a/z",    "a/q/r/z",
        "cache/1", "p/cache/2", "docs/x/y", "m.c",        "m.h",       "sub/x",  "sub/y.txt",
        "xy",      "ay",       "by.txt",   "ab.txt",      "#h",        "deep/q/f", "deep/f",
        "keep1",   "z",        "z2/z",     "f~",          "name ",     "top.txt", "q/r/s",
    };
    static const char* const kFolders[] = {"sub", "a", "deep", "a/q"};
    std::mt19937 random(20270103);
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto patterns = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text.append(kPatterns[pick(std::size(kPatterns))]).append("\n");
        return text;
    };
    std::vector<TreeCase> trees;
    for (int i = 0; i < 40; ++i) {
        TreeCase tree{"Generated" + std::to_string(i), {{".gitignore", patterns(3)}}};
        tree.files.emplace_back(std::string(kFolders[pick(std::size(kFolders))]) + "/.gitignore",
                                patterns(2));
        for (const char* path : kPaths)
            tree.files.emplace_back(path, "");
        trees.push_back(std::move(tree));
    }
    return trees;
}

INSTANTIATE_TEST_SUITE_P(Generated, IgnoreRulesAgainstGit, testing::ValuesIn(GeneratedTrees()),
                         testsupport::CaseName());

// The ignore files git does not read, and the choices of which files count.
struct OwnFilesCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // a path ending in ".git/" is a
                                                            // repository's top
    search::FilterCrit filters;
    std::string listed;
    std::vector<std::string> found; // sorted
};

void PrintTo(const OwnFilesCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr search::FilterCrit kIgnoring{.ignoreFiles = true};

const OwnFilesCase kOwnFiles[] = {
    {"OwnBeatsDotBeatsGit",
     {{".git/", ""}, {".gitignore", "!a.log\n"}, {".ignore", "*.log\n"},
      {".trawlixignore", "!b.log\n"}, {"a.log", ""}, {"b.log", ""}, {"c.txt", ""}},
     kIgnoring, "", {"b.log", "c.txt"}},
    {"GitignoreOnlyInsideARepository",
     {{".gitignore", "*.o\n"}, {".ignore", "*.x\n"}, {"a.o", ""}, {"b.x", ""}},
     kIgnoring, "", {"a.o"}},
    {"WithoutGitsFiles",
     {{".git/", ""}, {".gitignore", "*.o\n"}, {".ignore", "*.x\n"}, {"a.o", ""}, {"b.x", ""}},
     {.ignoreFiles = true, .ignoreVcs = false}, "", {"a.o"}},
    {"NestedRepositoryLeavesTheOuterFiles",
     {{".git/", ""}, {".gitignore", "*.x\n"}, {"a.x", ""}, {"inner/.git/", ""},
      {"inner/b.x", ""}, {"inner/.gitignore", "*.y\n"}, {"inner/c.y", ""}},
     kIgnoring, "", {"inner/b.x"}},
    {"WithoutParentsFiles",
     {{".git/", ""}, {".gitignore", "*.o\n"}, {".ignore", "*.p\n"}, {"sub/.gitignore", "*.x\n"},
      {"sub/a.o", ""}, {"sub/b.x", ""}, {"sub/c.p", ""}},
     {.ignoreFiles = true, .ignoreParents = false}, "sub", {"sub/a.o", "sub/c.p"}},
    {"ParentsDotIgnoreOutsideARepository",
     {{".ignore", "/sub/skip\n*.p\n"}, {"sub/skip/a", ""}, {"sub/c.p", ""}, {"sub/d", ""}},
     kIgnoring, "sub", {"sub/d"}},
    {"OffByDefault",
     {{".git/", ""}, {".gitignore", "*.o\n"}, {".ignore", "*.x\n"}, {"a.o", ""}, {"b.x", ""}},
     {}, "", {"a.o", "b.x"}},
};

class IgnoreFilesBesideGit : public testing::TestWithParam<OwnFilesCase> {};

TEST_P(IgnoreFilesBesideGit, LeaveOutWhatTheyName)
{
    const OwnFilesCase& c = GetParam();
    TempDir dir;
    TempDir user;
    const UserConfiguration configuration(user);
    for (const auto& [path, contents] : c.files) {
        if (path.ends_with(".git/"))
            std::filesystem::create_directories(dir.Join(path));
        else
            dir.Write(path, contents);
    }
    for (unsigned threads : {1u, 4u}) {
        std::vector<std::string> found = WalkedFiles(dir, c.listed, threads, c.filters);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, IgnoreFilesBesideGit, testing::ValuesIn(kOwnFiles),
                         testsupport::CaseName());

} // namespace
