/*
 * Runs the command-line program as a separate process on small files in a temporary folder, to
 * check how search, find, delete-records and replace-columns handle regular expressions. One table
 * gives the exact exit status and standard output of each command line, with a part of standard
 * error. The other gives only a pattern and a text, and takes the expected lines and status from
 * ripgrep, run on the same file. Each case makes its own folder, so cases share no files and can
 * run in any order.
 */
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

struct CommandCase {
    const char* name;
    std::vector<std::string> args; // "{F}" stands for the fixture file, "{D}" for its folder
    int status;
    std::string out;
    std::string err; // a part of standard error, when something is to be said
};

// GoogleTest finds this overload by the type of its argument, so a failing case is shown by its
// name and not as a dump of its bytes.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Expand(std::string text, const std::string& dir, const std::string& file)
{
    // Each pass searches from the start again, so the loop ends only if the inserted path does not
    // itself contain the placeholder.
    for (std::size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}"))
        text.replace(at, 3, dir);
    for (std::size_t at = text.find("{F}"); at != std::string::npos; at = text.find("{F}"))
        text.replace(at, 3, file);
    return text;
}

class RegexCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(RegexCommands, TakeARegularExpression)
{
    const CommandCase& c = GetParam();
    TempDir dir;
    // "end" and "start" stand on neighbouring lines, so end\sstart can match only where the
    // pattern may cross a line end. The cases with and without --multiline differ in just that.
    const std::string file = dir.Write("f.txt", "foo bar\nKOBJ_OBJECT x\nend\nstart\n");
    // Forty times "a" with no "b" or "c" after them: (a|a)+[bc] can take each letter in two ways,
    // so a backtracking matcher has about 2^40 paths to try and reaches its limit first.
    dir.Write("lim.txt", std::string(40, 'a') + "\n");
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(Expand(arg, dir.Path(), file));
    const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, Expand(c.out, dir.Path(), file));
    // An empty err is found at offset 0, so a case that gives none puts no condition on standard
    // error.
    EXPECT_NE(result.err.find(Expand(c.err, dir.Path(), file)), std::string::npos) << result.err;
}

// Columns count from 1: in "KOBJ_OBJECT x" the first OBJ starts at column 2, hence ":2:2:", and
// the second, at column 6, prints nothing more. A match at column 2 is also what makes -k 2 delete
// that line.
const CommandCase kCommandCases[] = {
    {"SearchFindsTheFile", {"search", "-e", "[A-Z]+_OBJECT", "-f", "f.txt", "{D}"}, 0, "{F}\n", ""},
    {"SearchNoMatchAcrossLines", {"search", "-e", "end\\sstart", "{D}"}, 1, "", ""},
    {"SearchMultiline", {"search", "--regex=end\\sstart", "--multiline", "{D}"}, 0, "{F}\n", ""},
    {"SearchLines", {"search", "-s", "-e", "O(B)J", "-n", "{D}"}, 0, "{F}:2:2:KOBJ_OBJECT x\n", ""},
    {"SearchPatternThatDoesNotCompile", {"search", "-e", "ab(", "{D}"}, 2, "",
     "search: the regular expression does not compile: missing closing parenthesis at offset 3\n"},
    {"SearchTextAndPattern", {"search", "-t", "a", "-e", "b", "{D}"}, 2, "", "not both"},
    {"MultilineWithoutPattern", {"search", "-t", "a", "--multiline", "{D}"}, 2, "", "(-e)"},
    {"MatchLimitIsAProblem", {"search", "-e", "(a|a)+[bc]", "-f", "lim.txt", "{D}"}, 2, "",
     "lim.txt: the regular expression reached its match limit in this file\n"},
    {"Find", {"find", "-e", "^(end|start)$", "{F}"}, 0, "3:1:end\n4:1:start\n", ""},
    {"FindPatternThatDoesNotCompile", {"find", "-e", "[a", "{F}"}, 2, "",
     "find: the regular expression does not compile: missing terminating ] for character class"},
    {"DeleteRecords", {"delete-records", "-e", "^(foo|end)", "--lf", "{F}"}, 0,
     "KOBJ_OBJECT x\nstart\n", ""},
    {"DeleteRecordsAtColumn", {"delete-records", "--regex", "O+B", "-k", "2", "--lf", "{F}"}, 0,
     "foo bar\nend\nstart\n", ""},
    {"ReplaceColumns", {"replace-columns", "--start", "1", "--end", "1", "--replace", "#", "--regex", "t$",
                        "--lf", "{F}"}, 0, "foo bar\nKOBJ_OBJECT x\nend\n#tart\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegexCommands, testing::ValuesIn(kCommandCases),
                         testsupport::CaseName());

// The same answers as ripgrep's PCRE2 engine (rg -P) on a table of patterns: the lines that
// trawlix-cli find prints, and whether trawlix-cli search finds the file.
struct PeerCase {
    const char* name;
    const char* pattern;
    bool caseless;
    std::string text;
};

void PrintTo(const PeerCase& c, std::ostream* out)
{
    *out << c.name;
}

class AgreesWithRipgrep : public testing::TestWithParam<PeerCase> {};

// The numbers of the lines a command printed as NUMBER:..., as a set.
std::set<int> LineNumbers(const std::string& output)
{
    // std::stoi stops at the first character that is no digit, so "3:1:end" gives 3. The set drops
    // repeats, so a line printed once for each of its matches counts once.
    std::set<int> numbers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        numbers.insert(std::stoi(line));
    return numbers;
}

TEST_P(AgreesWithRipgrep, OnTheLinesAndTheFile)
{
    const PeerCase& c = GetParam();
    if (!std::filesystem::exists("/usr/bin/rg"))
        GTEST_SKIP() << "ripgrep is not installed (scripts/deps installs it)";
    TempDir dir;
    const std::string file = dir.Write("f.txt", c.text);
    // ripgrep reads CR LF as a line end only when told, as this program always does.
    std::vector<std::string> rg{"-P", "-n", "--no-heading", "--color", "never", "--crlf",
                                c.caseless ? "-i" : "-s", "-e", c.pattern, file};
    const auto peer = RunCommand("/usr/bin/rg", rg);
    // ripgrep exits with 0 for a match, 1 for none and 2 for an error. After an error there is no
    // answer to compare with, so the test stops here.
    ASSERT_TRUE(peer.status == 0 || peer.status == 1) << peer.err;
    const bool longLines = c.text.size() > 3000; // more than the viewer loads in a line
    if (!longLines) {
        std::vector<std::string> find{"find", "-T", "0", "-e", c.pattern, file};
        // The program ignores case unless told otherwise, so only the cases where case matters add
        // -s, placed right after the command's name.
        if (!c.caseless)
            find.insert(find.begin() + 1, "-s");
        const auto ours = RunCommand(TRAWLIX_CLI_PATH, find);
        EXPECT_EQ(LineNumbers(ours.out), LineNumbers(peer.out)) << ours.out << ours.err;
    }
    std::vector<std::string> search{"search", "-e", c.pattern, dir.Path()};
    if (!c.caseless)
        search.insert(search.begin() + 1, "-s");
    const auto found = RunCommand(TRAWLIX_CLI_PATH, search);
    // Both programs use 0 for found and 1 for not found, so the statuses compare directly. For the
    // long lines this is the only comparison made.
    EXPECT_EQ(found.status, peer.status) << found.err;
}

// A hexadecimal escape takes in every hex digit that follows, so "\xFF" and "b" are separate
// literals: joined, they would read as the one escape \xFFb.
const PeerCase kPeerCases[] = {
    {"Class", "[A-Z]+_OBJECT", false, "x_OBJECT\nKOBJ_OBJECT\nk_object\n"},
    {"ClassCaseIgnored", "[A-Z]+_OBJECT", true, "x_OBJECT\nKOBJ_OBJECT\nabc\n"},
    {"Anchors", "^ab|cd$", false, "ab\nxab\ncd\ncdx\nab cd\n"},
    {"AnchorsBeforeCrLf", "cd$", false, "cd\r\ncdx\r\nx cd\r\n"},
    {"Alternation", "lion|tiger|bear", false, "oh my\nbear\nliger\ntigers\n"},
    {"AccentsCaseIgnored", "\xC3\xA9t\xC3\xA9", true, "\xC3\x89T\xC3\x89\nete\n\xC3\xA9t\xC3\xA9\n"},
    {"AccentsCaseMatters", "\xC3\xA9t\xC3\xA9", false, "\xC3\x89T\xC3\x89\n\xC3\xA9t\xC3\xA9\n"},
    {"Lookahead", "foo(?=bar)", false, "foobar\nfoobaz\nbarfoo\n"},
    {"NegativeLookbehind", "(?<!x)yz", false, "xyz\nayz\nyz\n"},
    {"BackReference", "(\\w)\\1", false, "abc\nhello\naa\n"},
    {"NamedBackReference", "(?<q>['\"]).*\\k<q>", false, "'a'\n\"b'\n\"c\"\n"},
    {"NoLiteral", "\\w+\\d{4}", false, "word\nyear2024\n12345\n"},
    {"WordBoundary", "\\bcat\\b", false, "cat\nconcat\nthe cat sat\n"},
    {"InvalidUtf8", "a.b", false, "a\xFF" "b\nab\na\xC3\xA9" "b\n"},
    {"InvalidUtf8Literal", "xy", false, "\xFE\xFFxy\n\xFE\n"},
    {"NoMatchAcrossLines", "end\\sstart", false, "end\nstart\n"},
    {"LongLine", "needle$", false, std::string(100'000, 'h') + "needle\nhay\n"},
    {"LongLineNoLiteral", "^h+\\d$", false, std::string(100'000, 'h') + "7\n"},
    {"LongLineNoMatch", "needle\\d", false, std::string(100'000, 'h') + "needle\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AgreesWithRipgrep, testing::ValuesIn(kPeerCases),
                         testsupport::CaseName());

} // namespace
