/*
 * Runs the trawlix-cli program's show command on files written into a temporary folder and
 * compares its exit status, standard output and standard error with what is expected. The tests
 * share no state: each makes its own TempDir and starts the program as a separate process. Status
 * 0 goes with a finished load and 2 with a failed or cut-short one, which may still have printed
 * the lines before the stop. Tables of cases name the running case with SCOPED_TRACE, so a failure
 * tells which row broke.
 */
#include "support/RunCommand.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

TEST(ShowCommand, PrintsTheLinesAsLoaded)
{
    TempDir dir;
    // With tab stops every 4 columns the tab after "a" fills columns 1 to 3, hence three spaces.
    // Both CR LF pairs come out as a bare LF, and "last" gains a line end the file does not have.
    const std::string path = dir.Write("f", "a\tb\r\n\xe9\r\nlast");
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"show", "--tab-size", "4", path});
    EXPECT_EQ(result.status, 0);
    // A byte that is no UTF-8 is read in the default legacy encoding, Windows-1252.
    EXPECT_EQ(result.out, "a   b\n\xc3\xa9\nlast\n");
}

TEST(ShowCommand, InfoGivesModeAndLineCount)
{
    TempDir dir;
    const auto text = RunCommand(TRAWLIX_CLI_PATH, {"show", "--info", dir.Write("t", "x\ny\n")});
    EXPECT_EQ(text.out, "text 2\n");
    // The count constructor keeps the zero bytes, which a plain literal would cut at the first
    // one. 81 of them make two lines, so a binary line holds fewer than 81 bytes.
    const auto binary =
        RunCommand(TRAWLIX_CLI_PATH, {"show", "--info", dir.Write("b", std::string(81, '\0'))});
    EXPECT_EQ(binary.out, "binary 2\n");
}

// A load stopped before the end of the file is no success: the lines before are printed, the
// notice said, and the exit status is 2.
TEST(ShowCommand, LongLineNoticeGoesToStandardError)
{
    TempDir dir;
    const std::string path = dir.Write("f", "kept\r\n" + std::string(4000, 'x'));
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"show", path});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "kept\n");
    EXPECT_EQ(result.err, "Input line too long\nLoad aborted!\n");
}

TEST(ShowCommand, MaxLineSetsTheLongestLineTaken)
{
    TempDir dir;
    const std::string longLine(5000, 'x');
    const std::string path = dir.Write("f", "kept\r\n" + longLine + "\r\nend");
    const std::string notice = "Input line too long\nLoad aborted!\n";
    // The limit is inclusive: the line of 5000 passes at 5000 and stops the load at 4999, while 0
    // lifts the limit. The last two rows are refused as options, before any line is printed.
    const struct {
        const char* name;
        std::vector<std::string> options;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"default_3681", {}, 2, "kept\n", notice},
        {"no_limit", {"--max-line", "0"}, 0, "kept\n" + longLine + "\nend\n", ""},
        {"exactly_the_line", {"--max-line=5000"}, 0, "kept\n" + longLine + "\nend\n", ""},
        {"one_short", {"--max-line", "4999"}, 2, "kept\n", notice},
        {"not_a_number", {"--max-line", "many"}, 2, "", ""},
        {"negative", {"--max-line", "-1"}, 2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"show"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(path);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        // A load that starts prints at least "kept", so a row expecting no output is a refused
        // option. Its message is searched for one phrase only, and the row's err is not compared.
        if (c.out.empty())
            EXPECT_NE(result.err.find("the longest line must be a whole number"), std::string::npos)
                << result.err;
        else
            EXPECT_EQ(result.err, c.err);
    }
}

TEST(ShowCommand, OutputThatCannotBeWrittenIsAFailureWithItsReason)
{
    TempDir dir;
    std::string many;
    // 20000 lines of 15 bytes make 300000 bytes, too many to wait in an output buffer until the
    // program ends.
    for (int i = 0; i < 20000; ++i)
        many += "a line of text\n";
    // One line fails at the end; many fail while the output buffer fills.
    for (const std::string& bytes : {std::string("line\n"), many}) {
        SCOPED_TRACE(bytes.size());
        // Every write to /dev/full fails with ENOSPC, which is where the reason checked below
        // comes from.
        const auto result = RunCommand(TRAWLIX_CLI_PATH, {"show", dir.Write("f", bytes)}, "/dev/full");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("Cannot write the output: No space left on device"),
                  std::string::npos)
            << result.err;
    }
}

TEST(ShowCommand, EndOfFileMarkStopIsTold)
{
    TempDir dir;
    // The literal is split because "\x1ab" would be read as one hex escape. The bytes are a, CR,
    // LF, mark, so the mark is at byte 3 counted from 0. Unlike an over-long line, such a stop
    // leaves the status at 0.
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"show", dir.Write("f", "a\r\n\x1a" "b\r\n")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "a\n");
    EXPECT_NE(result.err.find("end-of-file mark (0x1A) at byte 3 ends the load after line 1"),
              std::string::npos)
        << result.err;
}

// Sparse files far larger than the memory the process may use: the load keeps what fits and
// says so, or stops at its first over-long line, and never dies of an allocation.
TEST(ShowCommand, HugeFilesLoadInTheMemoryAllowed)
{
    TempDir dir;
    // 8 << 20 is 8388608 line ends, each closing an empty line. Growing the file to 2 GiB adds a
    // hole that reads as zero bytes without a line end, so the line after those 8388608 is the one
    // that gets too long.
    const std::string lineEnds = dir.Write("line-ends", std::string(8 << 20, '\n'));
    ASSERT_EQ(::truncate(lineEnds.c_str(), 2LL << 30), 0);
    const std::string sparse = dir.Write("sparse", "");
    // The LL matters: 5 << 30 does not fit in an int.
    ASSERT_EQ(::truncate(sparse.c_str(), 5LL << 30), 0);
    const struct {
        const char* name;
        std::string path;
        const char* memoryKiB; // ulimit -v
        int status;
        const char* out;
        const char* notice;
    } cases[] = {
        {"line_ends_then_a_hole", lineEnds, "unlimited", 2, "text 8388608\n",
         "Input line too long"},
        {"line_ends_then_a_hole_in_1_GiB", lineEnds, "1048576", 2, "text 8388608\n",
         "Input line too long"},
        {"sparse_5_GiB_in_1_GiB", sparse, "1048576", 2, "binary ", "Out of Memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool limited = std::string_view(c.memoryKiB) != "unlimited";
        // Only the limited rows are skipped; the unlimited one still runs under a sanitizer.
        if (testsupport::kSanitizerNeedsAddressSpace && limited) {
            std::cerr << c.name << " skipped: a sanitizer cannot run in a limited address space\n";
            continue;
        }
        // The limit is set in the shell and inherited through exec, so the status returned is the
        // program's own. The paths travel as $0 and $1 and need no quoting inside the script.
        const std::string script = std::string("ulimit -v ") + c.memoryKiB + " && exec \"$0\" show --info \"$1\"";
        const auto result = RunCommand("/bin/sh", {"-c", script, TRAWLIX_CLI_PATH, c.path});
        EXPECT_EQ(result.status, c.status);
        // The line end in "text 8388608\n" pins the whole count, while "binary " leaves it open,
        // since how many lines fit depends on the memory left.
        EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
        EXPECT_NE(result.err.find(c.notice), std::string::npos) << result.err;
    }
}

TEST(ShowCommand, ExitStatuses)
{
    TempDir dir;
    const std::string empty = dir.Write("empty", "");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"missing", {"show", dir.Join("missing")}, 2},
        {"empty", {"show", empty}, 2},
        {"folder", {"show", dir.Path()}, 2},
        {"no_file", {"show"}, 2},
        {"two_files", {"show", dir.Write("t", "x\n"), dir.Write("u", "y\n")}, 0},
        {"bad_tab_size", {"show", "-T", "four", empty}, 2},
        {"tab_size_over_16", {"show", "-T", "1000000000", empty}, 2},
        {"unknown_option", {"show", "--bogus", empty}, 2},
        {"unknown_command", {"bogus"}, 2},
        {"help", {"show", "--help"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, c.args);
        EXPECT_EQ(result.status, c.status);
        // A failure is told in exactly one line on standard error, whatever its cause. Rows that
        // succeed have only their status checked.
        if (c.status == 2) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
}

} // namespace
