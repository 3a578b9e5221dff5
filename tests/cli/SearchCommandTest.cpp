#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

// trawlix-cli started with the arguments and its standard output into a pipe, whose reading end
// is left in out[0]: the child's process id, or -1.
pid_t StartCli(const std::vector<std::string>& args, int out[2])
{
    if (::pipe(out) != 0)
        return -1;
    std::vector<char*> argv{const_cast<char*>(TRAWLIX_CLI_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(TRAWLIX_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    return child;
}

// The rows are created when the tests are registered, before any folder exists, which is why they
// need a marker for its path.
struct CliCase {
    const char* name;
    std::vector<std::string> args; // "{D}" stands for the fixture folder
    int status;
    // Compared whole, so the order of the paths matters too.
    std::string out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CliCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const CliCase& c, std::ostream* out)
{
    *out << c.name;
}

class SearchCommandTable : public testing::TestWithParam<CliCase> {};

// Works on its own copy of the text and keeps NUL bytes, which the case for -0 needs.
std::string Expand(std::string text, const std::string& dir)
{
    // The search restarts at the front after each replacement, so dir must not contain "{D}"
    // itself or the loop would not end.
    for (std::size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}"))
        text.replace(at, 3, dir);
    return text;
}

TEST_P(SearchCommandTable, PrintsTheFoundAndExits)
{
    const CliCase& c = GetParam();
    TempDir dir;
    // "Text" is found by "text" only when case is ignored, and "here" contains "her" without it
    // being a whole word.
    dir.Write("a.txt", "Some Text here\n");
    dir.Write("sub/b.c", "some text\n");
    // The comma in the folder name shows where a path is split as a list and where it is taken
    // whole.
    dir.Write("x,y/c.txt", "text\n");
    std::vector<std::string> args{"search"};
    for (const std::string& arg : c.args)
        args.push_back(Expand(arg, dir.Path()));
    const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, Expand(c.out, dir.Path()));
    if (c.status == 2) { // a usage error says why, on one line
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SearchCommandTable,
    testing::Values(
        CliCase{"found_in_a_listed_path", {"-t", "text", "-p", "{D}"}, 0, "{D}/a.txt\n"},
        CliCase{"deep_with_specs", {"-t", "text", "-r", "-f", ".c", "{D}"}, 0, "{D}/sub/b.c\n"},
        CliCase{"match_case", {"-s", "-t", "Text", "-r", "-f", ".c", "{D}"}, 1, ""},
        CliCase{"whole_words", {"-w", "-t", "her", "{D}"}, 1, ""},
        CliCase{"nul_ends_paths", {"-0", "-t", "here", "{D}"}, 0,
                std::string("{D}/a.txt\0", 10)},
        CliCase{"path_argument_never_split", {"-t", "text", "{D}/x,y"}, 0, "{D}/x,y/c.txt\n"},
        CliCase{"skip_folders", {"-t", "text", "-r", "--skip", "node_modules;s*", "{D}"}, 0,
                "{D}/a.txt\n{D}/x,y/c.txt\n"},
        CliCase{"skip_list_given_twice", {"-t", "text", "-r", "--skip", "sub", "--skip=x,y", "{D}"},
                0, "{D}/a.txt\n"},
        CliCase{"list_all", {"-t", "\\?", "-f", ".c", "-r", "{D}"}, 0, "{D}/sub/b.c\n"},
        CliCase{"one_thread", {"-t", "text", "-r", "-f", ".c", "-j", "1", "{D}"}, 0,
                "{D}/sub/b.c\n"},
        CliCase{"threads_as_many_as_given", {"-t", "text", "-r", "-j", "7", "-f", ".c", "{D}"},
                0, "{D}/sub/b.c\n"},
        CliCase{"threads_not_a_number", {"-t", "x", "-j", "many", "{D}"}, 2, ""},
        CliCase{"threads_below_zero", {"-t", "x", "-j", "-2", "{D}"}, 2, ""},
        CliCase{"threads_above_1024", {"-t", "x", "-j", "1025", "{D}"}, 2, ""},
        CliCase{"nothing_found", {"-t", "absent", "-r", "{D}"}, 1, ""},
        CliCase{"missing_text", {"-p", "{D}"}, 2, ""},
        CliCase{"empty_text", {"-t", "", "{D}"}, 2, ""},
        CliCase{"empty_specs", {"-t", "x", "-f", "", "{D}"}, 2, ""},
        CliCase{"text_over_511_bytes", {"-t", std::string(512, 'x'), "{D}"}, 2, ""},
        CliCase{"unknown_option", {"-t", "x", "--fast", "{D}"}, 2, ""},
        CliCase{"text_that_reads_as_help", {"-t", "--help", "{D}"}, 1, ""}),
    testsupport::CaseName());

// -n prints every matching line of each found file in the search's order, the line and column
// counted in the file as loaded: line ends dropped, tabs expanded unless -T 0 keeps them.
TEST(SearchCommand, PrintsTheMatchingLinesOfTheFoundFiles)
{
    TempDir dir;
    dir.Write("a.txt", "one text\nnothing\ntext and text\n");
    dir.Write("crlf.txt", "x\r\nTEXT\r\n");
    dir.Write("none.txt", "nothing\n");
    dir.Write("sub/tab.txt", "a\ttext");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {"lines_in_search_order", {"-n", "-r", "-f", "a.txt;crlf.txt;tab.txt"}, 0,
         "{D}/a.txt:1:5:one text\n{D}/a.txt:3:1:text and text\n{D}/crlf.txt:2:1:TEXT\n"
         "{D}/sub/tab.txt:1:3:a\ttext\n"},
        {"match_case", {"-n", "-s", "-f", "crlf.txt;a.txt"}, 0, "{D}/a.txt:1:5:one text\n"
                                                               "{D}/a.txt:3:1:text and text\n"},
        {"tabs_expanded", {"-n", "-T", "8", "-f", "tab.txt", "-r"}, 0,
         "{D}/sub/tab.txt:1:9:a       text\n"},
        {"nothing_found", {"-n", "-f", "none.txt"}, 1, ""},
        {"nul_after_names", {"-n", "-0", "-f", "a.txt"}, 0,
         std::string("{D}/a.txt\0" "1:5:one text\n{D}/a.txt\0" "3:1:text and text\n", 51)},
        {"not_for_list_all", {"-n", "-t", "\\?"}, 2, ""},
        {"tab_size_over_16", {"-n", "-T", "17"}, 2, ""},
        {"context_around", {"-n", "-C", "1", "-f", "a.txt;crlf.txt"}, 0,
         "{D}/a.txt:1:5:one text\n{D}/a.txt-2-nothing\n{D}/a.txt:3:1:text and text\n--\n"
         "{D}/crlf.txt-1-x\n{D}/crlf.txt:2:1:TEXT\n"},
        {"context_before_only", {"-n", "-B", "1", "-f", "a.txt"}, 0,
         "{D}/a.txt:1:5:one text\n{D}/a.txt-2-nothing\n{D}/a.txt:3:1:text and text\n"},
        {"context_needs_lines", {"-C", "1"}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"search", "-t", "text"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(dir.Path());
        const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, Expand(c.out, dir.Path()));
    }
}

// On a tree without tabs and CR, -c -n prints what rg -n --column -F prints, in another order.
TEST(SearchCommand, MatchingLinesAgreeWithRipgrep)
{
    const char* rg = "/usr/bin/rg";
    if (::access(rg, X_OK) != 0)
        GTEST_SKIP() << "rg is not installed";
    TempDir dir;
    dir.Write("a.txt", "needle one\nno\n  two needle needle\n");
    dir.Write("b/c.txt", "nee\ndle\nneedle");
    // UTF-8 (as many characters beyond ASCII as stray bytes): both read the stray bytes as bytes.
    dir.Write("b/d/e.txt", "Needle \xc3\xa9\xc3\xa9\nxneedlex\n\xff\xfe needle\n");
    dir.Write("empty.txt", "");
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const auto ours = RunCommand(TRAWLIX_CLI_PATH,
                                 {"search", "-n", "-s", "-r", "-t", "needle", dir.Path()});
    const auto theirs = RunCommand(rg, {"-n", "--column", "-F", "--no-heading", "--with-filename",
                                        "-a", "needle", dir.Path()});
    EXPECT_EQ(ours.status, 0) << ours.err;
    EXPECT_EQ(sortedLines(ours.out), sortedLines(theirs.out));
}

// What could not be searched is said on standard error, one line each; it turns "nothing
// found" into exit status 2, and a match found elsewhere still counts.
TEST(SearchCommand, SaysWhatItCouldNotSearch)
{
    TempDir dir;
    dir.Write("a.txt", "text\n");
    const std::string missing = dir.Join("none");
    const std::string said = "trawlix-cli search: " + missing + ": No such file or directory\n";
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "text", missing});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, said);
    // Found, and something not searched: an error all the same, as grep has it.
    result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "text", missing, dir.Path()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, dir.Join("a.txt") + "\n");
    EXPECT_EQ(result.err, said);
    result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "absent", missing, dir.Path()});
    EXPECT_EQ(result.status, 2);
    // The list of -p is split, so a folder "x,y" is looked for as "x" and "y".
    dir.Write("x,y/c.txt", "text\n");
    result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "text", "-p", dir.Join("x,y")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "trawlix-cli search: " + dir.Join("x") +
                              ": No such file or directory\ntrawlix-cli search: y: No such "
                              "file or directory\n");
}

// A found file reaches a pipe while the search goes on (here with the scan of a sparse file of
// a TiB, which takes minutes), not once the output buffer fills or the search ends.
TEST(SearchCommand, PrintsWhatItFindsWhileItSearches)
{
    TempDir dir;
    const std::string found = dir.Write("a.txt", "text\n");
    const std::string huge = dir.Write("sub/huge.dat", "");
    ASSERT_EQ(::truncate(huge.c_str(), off_t{1} << 40), 0);
    int out[2];
    const pid_t child = StartCli({"search", "-r", "-t", "text", dir.Path()}, out);
    ASSERT_GT(child, 0);
    std::string printed;
    pollfd ready{out[0], POLLIN, 0};
    char byte = 0;
    while (printed.find('\n') == std::string::npos && ::poll(&ready, 1, 20'000) == 1 &&
           ::read(out[0], &byte, 1) == 1)
        printed.push_back(byte);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the search has ended";
    EXPECT_EQ(printed, found + "\n");
    // Ctrl+C stops it, with what was found printed: exit status 130.
    ::kill(child, SIGINT);
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    ::close(out[0]);
}

// find stopped by Ctrl+C while it waits for an input (a FIFO no one closes): exit status 130,
// and the lines it found before, waiting in the output's buffer, written first.
TEST(SearchCommand, FindStoppedByCtrlCPrintsWhatItFound)
{
    if (testsupport::kSanitizerDefersSignals)
        GTEST_SKIP() << "the sanitizer holds the signal back while the tool is blocked reading";
    TempDir dir;
    const std::string found = dir.Write("a.txt", "text\n");
    const std::string fifo = dir.Join("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int out[2];
    const pid_t child = StartCli({"find", "text", found, fifo}, out);
    ASSERT_GT(child, 0);
    const int writer = ::open(fifo.c_str(), O_WRONLY); // find reads it, and waits for more
    ::usleep(200'000);
    ::kill(child, SIGINT);
    std::string printed;
    char block[256];
    for (ssize_t got; (got = ::read(out[0], block, sizeof block)) > 0;)
        printed.append(block, static_cast<std::size_t>(got));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    EXPECT_EQ(printed, found + ":1:1:text\n");
    ::close(writer);
    ::close(out[0]);
}

TEST(SearchCommand, SearchesTheCurrentDirectoryByDefault)
{
    // No path is given, and the name pattern is one that no file should match. Status 1 then shows
    // that a missing path is not a usage error and that a search did run.
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "\\?", "-f", "nonesuch.*"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
}

} // namespace
