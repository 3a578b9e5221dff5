/*
 * Runs the commands that rewrite a file's records (lrecl, delete-records, replace-columns and
 * translate) and compares the bytes they write, their messages and their exit status. Results go
 * to standard output, to a file named with -o, or for translate to its second operand; the tests
 * follow each way. Much of the checking is about what must stay untouched: the input under any of
 * its names, an output file when the tool fails, and the folder, where no temporary file may
 * remain. One test forks the tool itself and holds it up in the middle of its work to send it
 * signals.
 */
#include "support/RunCommand.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::RunCommand;
using testsupport::FolderNames;
using testsupport::TempDir;

// Gives the file's bytes unchanged, line ends included. A file that cannot be opened gives an
// empty string, so a comparison with a text that is not empty also shows that the file is there.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// "error" occurs here in capitals, as a word of its own at column 4 and inside "terrors" at column
// 2, so that case, whole words and columns each select different lines. The empty record shows
// what padding and replacing do with a line that has no columns.
constexpr char kRecords[] = "abc\r\nERROR one\r\nabcdefgh\r\n\r\nan error\r\nterrors\r\n";

struct OutputCase {
    const char* name;
    std::vector<std::string> args; // FILE is appended
    std::string out;
};

TEST(RecordCommands, WriteEveryLineAfterTheTool)
{
    // With -k 4 only "an error" is deleted, because its text starts exactly at column 4. An empty
    // search text matches each line, so delete-records writes nothing, and with -v it writes them
    // all. For replace-columns, --start 2 --end 3 with an empty replacement turns "ERROR one" into
    // "EOR one", while --start 1 --end 0 covers no column and so inserts ">" in front. An empty
    // record stays empty even when columns 1 to 3 are replaced in each line.
    const OutputCase cases[] = {
        {"lrecl_cuts_and_pads", {"lrecl", "--length", "5"},
         "abc  \r\nERROR\r\nabcde\r\n     \r\nan er\r\nterro\r\n"},
        {"lrecl_line_feeds", {"lrecl", "--length", "2", "--lf"}, "ab\nER\nab\n  \nan\nte\n"},
        {"lrecl_tabs_expanded_first", {"lrecl", "--length", "3", "-T", "2"},
         "abc\r\nERR\r\nabc\r\n   \r\nan \r\nter\r\n"},
        {"delete_matches_any_case", {"delete-records", "-t", "ERROR"}, "abc\r\nabcdefgh\r\n\r\n"},
        {"delete_no_matches", {"delete-records", "-t", "error", "-v", "--lf"},
         "ERROR one\nan error\nterrors\n"},
        {"delete_matching_case", {"delete-records", "-s", "-t", "error", "--lf"},
         "abc\nERROR one\nabcdefgh\n\n"},
        {"delete_whole_word", {"delete-records", "-w", "-t", "error", "--lf"},
         "abc\nabcdefgh\n\nterrors\n"},
        {"delete_at_column", {"delete-records", "-k", "4", "-t", "ERR", "--lf"},
         "abc\nERROR one\nabcdefgh\n\nterrors\n"},
        {"delete_empty_text_all", {"delete-records", "-t", ""}, ""},
        {"delete_empty_text_none", {"delete-records", "-t", "", "-v"}, kRecords},
        {"replace_every_line", {"replace-columns", "--start", "1", "--end", "3", "--replace", "XYZ", "--lf"},
         "XYZ\nXYZOR one\nXYZdefgh\n\nXYZerror\nXYZrors\n"},
        {"replace_chosen_lines", {"replace-columns", "--start", "2", "--end", "3", "--replace", "", "-t", "rr",
                                  "--lf"},
         "abc\nEOR one\nabcdefgh\n\naerror\ntrors\n"},
        {"replace_at_column", {"replace-columns", "--start", "1", "--end", "0", "--replace", ">", "-t", "e",
                               "-k", "5", "--lf"},
         "abc\nERROR one\n>abcdefgh\n\nan error\nterrors\n"},
        {"replace_column_4096", {"replace-columns", "--start", "1", "--end", "1", "--replace", "_", "-t", "x",
                                 "-k", "4096", "--lf"},
         "abc\nERROR one\nabcdefgh\n\nan error\nterrors\n"},
    };
    TempDir dir;
    const std::string file = dir.Write("records", kRecords);
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back(file);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    // The commands ran without -o on one shared file, so each case depends on the ones before it
    // having left that file alone.
    EXPECT_EQ(ReadAll(file), kRecords);
}

TEST(RecordCommands, OutputFileIsWrittenWholeAndNeverTheInput)
{
    TempDir dir;
    const std::string file = dir.Write("records", "a\nb\n");
    const std::string out = dir.Write("out", "old");
    fs::create_hard_link(file, dir.Join("hard"));
    fs::create_symlink(file, dir.Join("soft"));
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"lrecl", "--length", "2", "-o", out, file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadAll(out), "a \r\nb \r\n");
    // The input is named in four ways: by its own path, a hard link, a symbolic link and a path
    // with "/./" in it. Comparing the names as text would catch only the first, and the hard link
    // has no path that leads back to the input.
    for (const std::string& same : {file, dir.Join("hard"), dir.Join("soft"),
                                    dir.Path() + "/./records"}) {
        SCOPED_TRACE(same);
        result = RunCommand(TRAWLIX_CLI_PATH, {"delete-records", "-t", "a", "-o", same, file});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "trawlix-cli delete-records: Cannot overwrite input file\n");
    }
    EXPECT_EQ(ReadAll(file), "a\nb\n");
}

// The process is asleep: here, waiting to write to the full pipe of its standard error.
bool Asleep(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows the command name, which stands in parentheses and may itself hold
    // spaces or ")", so the search is for the last one: in "12 (a) b) S 1" it finds the one before
    // " S". If the process is gone the line is empty, rfind gives npos, adding 2 wraps round to 1,
    // and the size test turns that into false.
    const std::size_t state = line.rfind(')') + 2;
    return state < line.size() && line[state] == 'S';
}

// A tool stopped by a signal while its output file is being written (held up saying on standard
// error that the file ends at a mark, which it does before the output is complete) leaves
// nothing behind, and ends by that signal.
TEST(RecordCommands, ASignalLeavesNoTemporaryFile)
{
    if (testsupport::kSanitizerDefersSignals)
        GTEST_SKIP() << "the sanitizer holds the signal back while the tool is blocked writing";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        // The literal is split after \x1a because the "a" and "f" of "after" are hexadecimal
        // digits and would be read as part of the escape.
        const std::string file = dir.Write("records", "a\r\nb\r\n\x1a" "after the mark\r\n");
        // The test never reads from this pipe but keeps the reading end open until the tool has
        // ended. Closed earlier, it would make the tool's write fail, or raise SIGPIPE, where it
        // should block.
        int err[2];
        ASSERT_EQ(::pipe(err), 0);
        ::fcntl(err[1], F_SETFL, O_NONBLOCK);
        // A write that does not block and is no larger than PIPE_BUF goes in whole or not at all,
        // so 4096 bytes can be refused while a few still fit. Halving the size down to 1 fills the
        // last byte. O_NONBLOCK is cleared afterwards because the child shares this open pipe and
        // would otherwise get an error instead of sleeping.
        for (std::size_t size = 4096; size > 0; size /= 2) {
            const std::string filler(size, 'x');
            while (::write(err[1], filler.data(), filler.size()) > 0) {
            }
        }
        ::fcntl(err[1], F_SETFL, 0);
        // The child ends with _exit if the program cannot be started, so it never goes on to run
        // the rest of the tests as a second copy.
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(err[1], STDERR_FILENO);
            // As from a terminal: a test run in the background or under nohup passes the
            // signals on ignored, and the tool leaves an ignored signal so.
            ::signal(signal, SIG_DFL);
            ::execl(TRAWLIX_CLI_PATH, TRAWLIX_CLI_PATH, "lrecl", "--length", "2", "-o",
                    dir.Join("out").c_str(), file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(err[1]);
        // One limit of 20 seconds covers both waits. The first needs two signs together: a second
        // name in the folder shows that the temporary file exists, and the sleeping state shows
        // that the tool is held up. Either alone could come too early for the signal to meet a
        // half-written output.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The records and the output's temporary file.
        while ((FolderNames(dir.Path()).size() < 2 || !Asleep(child)) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(child, signal);
        int status = 0;
        // waitpid gives 0 while the child runs and its number once it has ended, which also fills
        // in status.
        while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(err[0]);
        // If the loop has already collected the child, this call fails with -1 and leaves status
        // as it was. It gives 0 only for a child still running, which is then killed and collected
        // before FAIL leaves the test.
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the signal did not end the tool";
        }
        // The tool has to end by the signal itself; leaving with an exit status of its own after
        // tidying up does not count.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        // Neither "out" nor its temporary file may be there.
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"records"});
    }
}

struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err; // a part of standard error
};

TEST(RecordCommands, ExitStatuses)
{
    TempDir dir;
    const std::string text = dir.Write("text", "a\r\n");
    // The length is given because a string made from the literal alone would end at the zero byte,
    // and the file would then be plain text.
    const std::string binary = dir.Write("binary", std::string("a\0b", 3));
    const std::string empty = dir.Write("empty", "");
    const std::string missing = dir.Join("missing");
    // Column numbers are accepted from 0 to 4095, yet a start column of 0 is refused by a message
    // of its own. The -k of delete-records stops at 4095 as well, while the -k 4096 of
    // replace-columns is accepted in WriteEveryLineAfterTheTool. Lengths run from 1 to 4096, so
    // both 0 and 4097 lie just outside.
    const StatusCase cases[] = {
        {"binary", {"lrecl", "--length", "5", binary}, 2, "is not a text file"},
        {"empty", {"delete-records", "-t", "a", empty}, 2, "the file is empty"},
        {"missing", {"replace-columns", "--start", "1", "--end", "1", "--replace", "", missing}, 2,
         "No such file or directory"},
        {"start_column_0", {"replace-columns", "--start", "0", "--end", "3", "--replace", "x", text}, 2,
         "start column 0"},
        {"unwritable_output", {"lrecl", "--length", "5", "-o", dir.Join("no/such/out"), text}, 2,
         "Cannot write " + std::string(dir.Join("no/such/out")) + ": No such file or directory"},
        {"full_output", {"lrecl", "--length", "5", "-o", "/dev/full", text}, 2, "Cannot write"},
        {"lrecl_0", {"lrecl", "--length", "0", text}, 2, "from 1 to 4096"},
        {"lrecl_4097", {"lrecl", "--length", "4097", text}, 2, "from 1 to 4096"},
        {"lrecl_word", {"lrecl", "--length", "five", text}, 2, "from 1 to 4096"},
        {"lrecl_no_length", {"lrecl", text}, 2, "--length N"},
        {"delete_column_4096", {"delete-records", "-t", "a", "-k", "4096", text}, 2,
         "from 0 to 4095"},
        {"delete_no_text", {"delete-records", text}, 2, "-t TEXT"},
        {"replace_end_4096", {"replace-columns", "--start", "1", "--end", "4096", "--replace", "x", text}, 2,
         "from 0 to 4095"},
        {"replace_negative", {"replace-columns", "--start", "-1", "--end", "1", "--replace", "x", text}, 2,
         "from 0 to 4095"},
        {"replace_no_replacement", {"replace-columns", "--start", "1", "--end", "1", text}, 2,
         "--replace REPL"},
        {"two_files", {"lrecl", "--length", "5", text, text}, 2, "exactly one FILE"},
        {"translate_one_file", {"translate", text}, 2, "IN and an output file OUT"},
        {"translate_empty_old", {"translate", "-x", "", "b", text, dir.Join("o")}, 2,
         "may not be empty"},
        {"translate_one_value", {"translate", text, dir.Join("o"), "-x", "a"}, 2,
         "needs 2 values"},
        {"translate_unreadable", {"translate", missing, dir.Join("o")}, 2,
         "Cannot read " + missing + ": No such file or directory"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // Three translate cases name this output. Wrong arguments and an unreadable input have to be
    // noticed before the file is created.
    EXPECT_FALSE(fs::exists(dir.Join("o")));
}

// A UTF-8 byte-order mark is no part of the first record and is written back in front of the
// records; a UTF-16 file (which the program decodes) is refused rather than taken byte for byte.
TEST(RecordCommands, AByteOrderMarkStaysInFront)
{
    TempDir dir;
    const std::string marked = dir.Write("marked", "\xEF\xBB\xBF" "abc\r\nabcdefgh\r\n");
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"lrecl", "--length", "4", marked});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\xEF\xBB\xBF" "abc \r\nabcd\r\n");
    // "abc" is found at column 1 of the first record although the three bytes of the mark stand
    // before it in the file. Both records are deleted and the mark alone is written.
    result = RunCommand(TRAWLIX_CLI_PATH, {"delete-records", "-k", "1", "-t", "abc", marked});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\xEF\xBB\xBF");

    // The lengths are given because of the zero bytes. Two bytes of mark and three units make 8;
    // padding "a" to four characters adds three spaces of two bytes each, which makes the 14
    // expected below.
    const std::string utf16 = dir.Write("utf16", std::string("\xFF\xFE" "a\0\r\0\n\0", 8));
    // A UTF-16 file's lines are reworked as their text and written back in UTF-16.
    result = RunCommand(TRAWLIX_CLI_PATH, {"lrecl", "--length", "4", utf16});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string("\xFF\xFE" "a\0 \0 \0 \0\r\0\n\0", 14));
}

// A file of many blocks and an output of many buffers: every line is read and written once.
TEST(RecordCommands, ALargeFileIsWrittenWhole)
{
    std::string records;
    std::string kept;
    std::string keptWithCrLf;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = (i % 7 == 3 ? "ERROR " : "line ") + std::to_string(i);
        records += line + "\r\n";
        if (i % 7 == 3)
            continue;
        kept += line + "\n";
        keptWithCrLf += line + "\r\n";
    }
    TempDir dir;
    const std::string file = dir.Write("records", records);
    const std::string out = dir.Join("out");
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"delete-records", "-t", "error", "--lf", file});
    EXPECT_EQ(result.status, 0) << result.err;
    // EXPECT_TRUE is used on purpose: EXPECT_EQ would print both texts, megabytes long, on a
    // failure.
    EXPECT_TRUE(result.out == kept);
    result = RunCommand(TRAWLIX_CLI_PATH, {"delete-records", "-t", "error", "-o", out, file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(ReadAll(out) == keptWithCrLf);
}

// The lines are written as they are read: a line too long to load, found on the way, ends the
// tool with the failure said; an output file is then left as it was.
TEST(RecordCommands, ALineTooLongStopsTheTool)
{
    TempDir dir;
    const std::string file = dir.Write("long", "a\r\n" + std::string(4000, 'x') + "\r\nb\r\n");
    const std::string out = dir.Write("out", "old");
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"lrecl", "--length", "5", file});
    EXPECT_EQ(result.status, 2);
    // Standard output cannot be taken back, so the record before the long line has already been
    // written, padded to five columns. With -o the same failure must leave the old contents.
    EXPECT_EQ(result.out, "a    \r\n");
    EXPECT_EQ(result.err, "Input line too long\nLoad aborted!\ntrawlix-cli lrecl: " + file +
                              " could not be loaded whole; the output stops before the line "
                              "too long\n");
    result = RunCommand(TRAWLIX_CLI_PATH, {"lrecl", "--length", "5", "-o", out, file});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("could not be loaded whole; nothing is written"), std::string::npos)
        << result.err;
    EXPECT_EQ(ReadAll(out), "old");
    // The two entries are "long" and "out"; a third would be a temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(TranslateCommand, RowsInTheOrderGivenAndTheCount)
{
    TempDir dir;
    const std::string in = dir.Write("in", "abc\r\nab\r\n");
    const std::string out = dir.Join("out");
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"translate", "-x", "ab", "X", "--exchange",
                                                "abc", "Y", "-x", "[013][010]", "[010]", in, out});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "# Translations: 4\n");
    EXPECT_EQ(ReadAll(out), "Xc\nX\n");

    result = RunCommand(TRAWLIX_CLI_PATH, {"translate", in, out});
    EXPECT_EQ(result.out, "# Translations: 0\n");
    // Without rows the output is a plain copy, CR LF included, and it replaces the result of the
    // run before.
    EXPECT_EQ(ReadAll(out), ReadAll(in));

    // A hard link is the same file under another name, so writing to it would destroy the input.
    fs::create_hard_link(in, dir.Join("hard"));
    result = RunCommand(TRAWLIX_CLI_PATH, {"translate", "-x", "a", "b", in, dir.Join("hard")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "trawlix-cli translate: Cannot overwrite input file\n");
    EXPECT_EQ(ReadAll(in), "abc\r\nab\r\n");
}

} // namespace
