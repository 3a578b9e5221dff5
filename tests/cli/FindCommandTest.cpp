/*
 * Runs the command-line program's find on small files in a temporary folder and checks its exit
 * status, standard output and standard error. Matching lines are expected as line:column:text,
 * with status 0 for a match, 1 for none and 2 for a failure. Context lines are compared with what
 * the installed grep prints for the same options, and the last test sends the output to a device
 * that refuses it. Each test makes its own folder, so the tests share no files and can run in any
 * order.
 */
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

// A binary file of three rows (a control byte, shown as a space, at its start) whose text
// "rowedge" begins in the last three bytes of row 1 and ends in row 2.
std::string RowEdgeFile()
{
    // Rows are 80 bytes long: indexes 77 to 79 hold "row" and 80 to 83 hold "edge". The text
    // starts at index 77, hence column 78 of row 1 in the expected output; "dge." starts at index
    // 81, which is column 2 of row 2.
    std::string bytes(240, '.');
    bytes[0] = '\1';
    bytes.replace(77, 7, "rowedge");
    return bytes;
}

TEST(FindCommand, PrintsEveryLineThatSuccessiveFindsStopAt)
{
    TempDir dir;
    const std::string words = dir.Write("words", "a foo\r\nfood foo\r\nbar\r\nxFOO\r\n");
    const std::string tabs = dir.Write("tabs", "x\tfoo\n");
    // Only the first line is expected for error[4]disk: " on " is four characters, the second line
    // has the words in the other order, and ", then a " in the third is nine characters.
    const std::string near = dir.Write("near", "error on disk\ndisk error\nerror, then a disk\n");
    const std::string binary = dir.Write("binary", RowEdgeFile());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"case_ignored", {"-t", "foo", words}, "1:3:a foo\n2:1:food foo\n4:2:xFOO\n"},
        {"match_case", {"-s", "-t", "FOO", words}, "4:2:xFOO\n"},
        // The column is where the text first occurs in the line, here inside "food".
        {"whole_words", {"-w", "-t", "foo", words}, "1:3:a foo\n2:1:food foo\n"},
        {"expanded_tabs", {"-T", "4", "-t", "foo", tabs}, "1:5:x   foo\n"},
        {"tabs_kept", {"--tab-size=0", "-t", "foo", tabs}, "1:3:x\tfoo\n"},
        {"distance", {"-t", "error[4]disk", near}, "1:1:error on disk\n"},
        {"across_a_row_edge", {"-t", "rowedge", binary}, "1:78: " + std::string(76, '.') + "row\n"},
        {"binary_second_row", {"-t", "dge.", binary}, "2:2:edge" + std::string(76, '.') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"find"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

// With -A, -B and -C, find prints what grep -n prints (a matching line with its column too):
// the lines around each match, each once, and "--" between groups that do not meet.
TEST(FindCommand, ContextLinesAreThoseGrepPrints)
{
    const char* grep = "/usr/bin/grep";
    if (::access(grep, X_OK) != 0)
        GTEST_SKIP() << "grep is not installed";
    TempDir dir;
    const std::string file = dir.Write("f", "x one\na\nb\nc\nx two\nx three\nd\ne\nf\ng\nx four\n");
    const std::vector<std::vector<std::string>> options = {
        {"-A", "1"}, {"-B", "2"}, {"-C", "1"}, {"-C", "0"}, {"-C", "3", "-A", "0"}, {"-B", "9"}};
    // Our matching lines without their columns, as grep writes them.
    const auto withoutColumns = [](std::string text) {
        std::string plain;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            const std::size_t number = line.find(':');
            // "5:1:x two" becomes "5:x two": the erase takes the first colon and the column and
            // stops before the second colon. Context lines such as "2-a" and the separator "--"
            // hold no colon in this file and stay as they are.
            if (number != std::string::npos)
                line.erase(number, line.find(':', number + 1) - number);
            plain += line + "\n";
        }
        return plain;
    };
    for (const std::vector<std::string>& option : options) {
        SCOPED_TRACE(option[0] + " " + option[1]);
        std::vector<std::string> ours{"find", "-t", "x"};
        std::vector<std::string> theirs{"-n", "x"};
        ours.insert(ours.end(), option.begin(), option.end());
        theirs.insert(theirs.begin(), option.begin(), option.end());
        ours.push_back(file);
        theirs.push_back(file);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, ours);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(withoutColumns(result.out), RunCommand(grep, theirs).out);
    }
    EXPECT_EQ(RunCommand(TRAWLIX_CLI_PATH, {"find", "-t", "x", "-A", "-1", file}).status, 2);
}

TEST(FindCommand, ExitStatuses)
{
    TempDir dir;
    const std::string file = dir.Write("f", "one\ntwo\n");
    const std::string empty = dir.Write("empty", "");
    // A file that cannot be loaded outweighs a match: found_and_missing expects 2 although the
    // other file holds "two". Without -t the first operand is the search text, so "find FILE"
    // complains that no file is left.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* err; // a part of standard error, or null for none at all
    } cases[] = {
        {"found", {"find", "-t", "two", file}, 0, nullptr},
        {"not_found", {"find", "-t", "three", file}, 1, nullptr},
        {"missing", {"find", "-t", "x", dir.Join("missing")}, 2, "cannot load"},
        {"found_and_missing", {"find", "-t", "two", dir.Join("missing"), file}, 2, "cannot load"},
        {"empty", {"find", "-t", "x", empty}, 1, nullptr},
        {"no_text", {"find"}, 2, "needs a search text"},
        {"text_as_operand_and_no_file", {"find", file}, 2, "expects a FILE"},
        {"empty_text", {"find", "-t", "", file}, 2, "the search text is empty"},
        {"text_over_511", {"find", "-t", std::string(512, 'x'), file}, 2, "at most 511"},
        {"no_file", {"find", "-t", "x"}, 2, "expects a FILE"},
        {"two_files", {"find", "-t", "two", file, file}, 0, nullptr},
        {"tab_size_over_16", {"find", "-T", "17", "-t", "x", file}, 2, "from 0 to 16"},
        {"tab_size_below_0", {"find", "-T", "-1", "-t", "x", file}, 2, "from 0 to 16"},
        {"help", {"find", "--help"}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, c.args);
        EXPECT_EQ(result.status, c.status);
        if (c.err == nullptr) {
            EXPECT_EQ(result.err, "");
        } else {
            // A failure has to be told in exactly one line, so a second message for the same cause
            // fails the test as well.
            EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
        if (c.status == 1) {
            EXPECT_EQ(result.out, "");
        }
    }
}

TEST(FindCommand, OutputThatCannotBeWrittenIsAFailure)
{
    TempDir dir;
    // /dev/full can be opened but fails writes for lack of space. The text is found, so status 2
    // shows that the lost output is not hidden behind the 0 of a match.
    const auto result =
        RunCommand(TRAWLIX_CLI_PATH, {"find", "-t", "a", dir.Write("f", "a\n")}, "/dev/full");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("Cannot write the output"), std::string::npos) << result.err;
}

} // namespace
