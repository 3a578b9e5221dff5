/*
 * Checks a bulk text replace on real files in a temporary folder. A matcher and a replacement text
 * make a ReplaceInFiles; its Plan finds the matches, its Apply writes the files and hands the
 * originals to a journal, and UndoLast brings them back from there. Files are compared as raw
 * bytes, so line ends, encoding marks and bytes of no known encoding count as much as the replaced
 * words. Plan has to come before Apply, and an undo needs a replace recorded under the same
 * journal root. The tests also cover what must stop a file's replace: stale plans, missing rights,
 * a full disk and a cancel.
 */
#include "platform/CodePage.h"
#include "search/Matcher.h"
#include "support/Sanitizers.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"
#include "text/Progress.h"
#include "text/ReplaceInFiles.h"
#include "text/ReplaceJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::FileBytes;
using testsupport::TempDir;
using testsupport::Utf16File;
using testsupport::Utf16Units;
using text::FileOutcome;

// Plan's limit on the changes it keeps for a file. It is above the number of matches in the files
// planned with it, so each match there gets a change of its own.
constexpr std::size_t kAll = 1000;

// The text has to be one that Make accepts, because its result is dereferenced at once and the
// error is dropped. Without regex the text is still not purely literal: a[3]b has a meaning of its
// own, as a case below shows.
search::Matcher MatcherOf(std::string_view text, bool regex = false, bool matchCase = true)
{
    search::RegexError error;
    search::MatchRules rules;
    rules.regex = regex;
    rules.matchCase = matchCase;
    return *search::Matcher::Make(text, rules, error);
}

class ReplaceInFiles : public testing::Test {
protected:
    // Set anew before each test, so that no result depends on the code page an earlier test
    // selected.
    void SetUp() override { platform::SelectCodePage(platform::CodePage::Utf8); }

    // Plans and applies in one go with a journal of its own, which is closed when the call returns
    // and so before an undo reads it. Results stand in the order of the paths.
    std::vector<text::FileResult> Apply(const text::ReplaceInFiles& replace,
                                        const std::vector<std::string>& paths)
    {
        text::ReplaceJournal journal(journalRoot, text::BackupPlace::Journal);
        return replace.Apply(replace.Plan(paths, kAll), &journal);
    }
    // Takes back the latest replace only. An undo that fails as a whole fails the test with its
    // reason; what became of the single files is left to the caller to check.
    std::vector<text::FileResult> Undo()
    {
        std::vector<text::FileResult> results;
        std::string error;
        EXPECT_TRUE(text::ReplaceJournal::UndoLast(journalRoot, results, error)) << error;
        return results;
    }

    // Declared before journalRoot, whose initializer calls Join on it; members are built in the
    // order they are declared.
    TempDir dir;
    std::string journalRoot = dir.Join("journal");
};

// Each kind of file is replaced with every byte outside the matches kept, and undone to the
// very bytes it had.
TEST_F(ReplaceInFiles, KeepsEveryByteOutsideTheMatchesAndUndoesToTheSameBytes)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // The name is also the file's name, so it must be unique. The mark in utf8_mark's result
    // stands in a literal of its own because 2 is a hex digit and would be read as part of \xBF.
    // The bytes E9 and FF in eight_bit are no valid UTF-8, and long_line puts its match behind 3
    // MiB without a line end.
    const std::vector<Case> cases = {
        {"lf", "one two\nthree two two\n", "one 2\nthree 2 2\n"},
        {"crlf", "a two\r\nb\r\ntwo\r\n", "a 2\r\nb\r\n2\r\n"},
        {"cr", "two\rx\rtwo", "2\rx\r2"},
        {"mixed", "two\r\nx\ntwo\ry two\n\n", "2\r\nx\n2\ry 2\n\n"},
        {"no_last_end", "x\ntwo", "x\n2"},
        {"utf8_mark", "\xEF\xBB\xBFtwo \xC3\xA9\n", "\xEF\xBB\xBF" "2 \xC3\xA9\n"},
        {"utf16le", Utf16File(u"two\r\nzw\u00e9i two\r\n", false),
         Utf16File(u"2\r\nzw\u00e9i 2\r\n", false)},
        {"utf16be", Utf16File(u"x\ntwo", true), Utf16File(u"x\n2", true)},
        {"utf16le_no_mark", Utf16Units(u"one two\nthree two\nfour\n", false),
         Utf16Units(u"one 2\nthree 2\nfour\n", false)},
        {"eight_bit", "caf\xE9 two\n\xFF", "caf\xE9 2\n\xFF"},
        {"long_line", std::string(3 << 20, 'x') + "two\n", std::string(3 << 20, 'x') + "2\n"},
    };
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(dir.Write(c.name, c.before));
    const std::vector<text::FileResult> results = Apply(replace, paths);
    // One index serves the case, its path and its result, since the paths were added in the order
    // of the cases.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(results[i].outcome, FileOutcome::Replaced) << results[i].detail;
        EXPECT_EQ(FileBytes(paths[i]), cases[i].after);
    }
    // For an undo, Replaced means that the file was put back.
    for (const text::FileResult& result : Undo())
        EXPECT_EQ(result.outcome, FileOutcome::Replaced) << result.path << ": " << result.detail;
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(FileBytes(paths[i]), cases[i].before) << cases[i].name;
    // An undo uses up the replace it takes back. Only one was made, so a second undo finds nothing
    // and returns false.
    std::string error;
    std::vector<text::FileResult> none;
    EXPECT_FALSE(text::ReplaceJournal::UndoLast(journalRoot, none, error));
}

TEST_F(ReplaceInFiles, ReplacesWhatEachSyntaxMatches)
{
    struct Case {
        const char* name;
        search::Matcher matcher;
        std::string replacement;
        std::string before;
        std::string after;
    };
    // distance_span: a[3]b takes the 2 characters in a12b but not the 5 in a12345b. groups: for
    // me@here, ${host} gives here, $1 gives me and $$ a single dollar sign, so here:me$.
    // empty_matches: ^ matches without taking a character, once for each of the two lines and not
    // again after the last line end.
    const std::vector<Case> cases = {
        {"case_ignored", MatcherOf("two", false, false), "2", "TWO Two two\n", "2 2 2\n"},
        {"distance_span", MatcherOf("a[3]b"), "X", "a12b a12345b\n", "X a12345b\n"},
        {"groups", MatcherOf("(\\w+)@(?<host>\\w+)", true), "${host}:$1$$", "me@here x\n",
         "here:me$ x\n"},
        {"empty_matches", MatcherOf("^", true), "> ", "a\nb\n", "> a\n> b\n"},
        {"empty_replacement", MatcherOf("two"), "", "one two\n", "one \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.name, c.before);
        const text::ReplaceInFiles replace(c.matcher, c.replacement);
        const std::vector<text::FileResult> results = Apply(replace, {path});
        EXPECT_EQ(results[0].outcome, FileOutcome::Replaced) << results[0].detail;
        EXPECT_EQ(FileBytes(path), c.after);
    }
}

TEST_F(ReplaceInFiles, PlansEveryMatchWithAPreviewAndAppliesOnlyThoseChosen)
{
    const std::string path = dir.Write("f", "a two\nb\ntwo two\n");
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    std::vector<text::FilePlan> plans = replace.Plan({path}, kAll);
    // Fatal on a wrong count, because the lines below index up to changes[2].
    ASSERT_EQ(plans[0].changes.size(), 3u);
    // Refers into the plan, so it must not be read once plans is assigned again below.
    const text::ReplaceChange& last = plans[0].changes[2];
    // Lines and columns count from 0: the third line is 2, and its second "two" starts after the
    // four characters "two ".
    EXPECT_EQ(last.line, 2);
    EXPECT_EQ(last.column, 4u);
    EXPECT_EQ(last.oldText, "two");
    EXPECT_EQ(last.newText, "2");
    EXPECT_EQ(last.preview, "two two");
    EXPECT_EQ(last.previewColumn, 4u);
    // The middle match is the first "two" of the last line, so that line has to become "two 2".
    plans[0].changes[1].chosen = false;
    EXPECT_EQ(FileBytes(path), "a two\nb\ntwo two\n") << "planning reads only";
    text::ReplaceJournal journal(journalRoot, text::BackupPlace::Journal);
    EXPECT_EQ(replace.Apply(plans, &journal)[0].replaced, 2u);
    EXPECT_EQ(FileBytes(path), "a 2\nb\ntwo 2\n");

    // Past the changes kept, a file's matches go with the file.
    dir.Write("f", "a two\nb\ntwo two\n");
    // Only one change is kept now, but all three matches are still counted.
    plans = replace.Plan({path}, 1);
    ASSERT_EQ(plans[0].changes.size(), 1u);
    EXPECT_EQ(plans[0].matches, 3u);
    plans[0].changes[0].chosen = false;
    // The unchosen change is taken off the full count, 3 - 1 = 2: the two matches that have no
    // change of their own cannot be deselected and are replaced.
    EXPECT_EQ(plans[0].ChosenMatches(), 2u);
    EXPECT_EQ(replace.Apply(plans, &journal)[0].replaced, 2u);
    EXPECT_EQ(FileBytes(path), "a two\nb\n2 2\n");
}

// Files the replace must leave as they are, each said so; the others are still replaced.
TEST_F(ReplaceInFiles, LeavesAloneWhatItMayNotChange)
{
    // The length is given because the string would otherwise end at the zero byte.
    const std::string binary = dir.Write("binary", std::string("two\0two", 7));
    const std::string changed = dir.Write("changed", "two\n");
    const std::string plain = dir.Write("plain", "two\n");
    // The UTF-32 little endian mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the file
    // must not be taken for UTF-16. It holds the mark and three characters of 4 bytes each, 16 in
    // all.
    const std::string utf32 = dir.Write("utf32", std::string("\xFF\xFE\0\0t\0\0\0w\0\0\0o\0\0\0", 16));
    const std::string hardLinked = dir.Write("linked", "two\n");
    // Made before the plan, so the file already has two names when it is looked at.
    fs::create_hard_link(hardLinked, dir.Join("second-name"));
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    const std::vector<text::FilePlan> plans =
        replace.Plan({binary, changed, plain, hardLinked, utf32}, kAll);
    // Written between Plan and Apply, which makes this plan stale. Apply has to notice and leave
    // even the match it had planned.
    std::ofstream(changed, std::ios::app) << "more two\n";
    text::ReplaceJournal journal(journalRoot, text::BackupPlace::Journal);
    const std::vector<text::FileResult> results = replace.Apply(plans, &journal);
    // The indexes follow the list given to Plan, not the order in which the files were made: 3 is
    // the hard-linked file and 4 the UTF-32 one.
    EXPECT_EQ(results[0].outcome, FileOutcome::Failed);
    EXPECT_EQ(results[0].detail, "it is a binary file");
    EXPECT_EQ(results[1].outcome, FileOutcome::Changed);
    EXPECT_EQ(results[2].outcome, FileOutcome::Replaced);
    EXPECT_EQ(results[3].outcome, FileOutcome::Failed);
    EXPECT_EQ(results[4].outcome, FileOutcome::Failed);
    EXPECT_EQ(results[4].detail, "it is UTF-32 text, which a replace does not rewrite");
    EXPECT_EQ(FileBytes(binary), std::string("two\0two", 7));
    EXPECT_EQ(FileBytes(changed), "two\nmore two\n");
    EXPECT_EQ(FileBytes(hardLinked), "two\n");
    // The third argument admits binary files. A limit of 0 keeps no single changes, yet the
    // matches are replaced, and without a journal nothing is recorded for an undo.
    const text::ReplaceInFiles binaryToo(MatcherOf("two"), "2", true);
    EXPECT_EQ(binaryToo.Apply(binaryToo.Plan({binary}, 0), nullptr)[0].outcome,
              FileOutcome::Replaced);
    // Two literals, since \0 followed by 2 would be read as one octal escape.
    EXPECT_EQ(FileBytes(binary), std::string("2\0" "2", 3));
}

// A link's target is replaced and the link stays; a read-only file (which root may write)
// keeps its mode; both come back on undo.
TEST_F(ReplaceInFiles, ReplacesALinksTargetAndKeepsTheFilesMode)
{
    const std::string target = dir.Write("target", "two\n");
    const std::string link = dir.Join("link");
    fs::create_symlink(target, link);
    const std::string locked = dir.Write("locked", "two\n");
    // No write bit is left for anyone, which stops an ordinary owner but not root.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    const std::vector<text::FileResult> results = Apply(replace, {link, locked});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(target), "2\n");
    // Masked to the read, write and execute bits, so set-id and sticky bits play no part in the
    // comparison.
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read);
    // For an ordinary user the file's own mode decides: the replace is refused although the folder
    // is writable and would let a new file take its place.
    if (::geteuid() == 0)
        EXPECT_EQ(FileBytes(locked), "2\n");
    else
        EXPECT_EQ(results[1].detail, "Permission denied");
    // For an ordinary user only the link's target was replaced. The check of locked below holds
    // either way, as it was then never changed.
    Undo();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(target), "two\n");
    EXPECT_EQ(FileBytes(locked), "two\n");
}

TEST_F(ReplaceInFiles, UndoRefusesAFileChangedSinceAndPutsBackTheOthers)
{
    const std::string edited = dir.Write("edited", "two\n");
    const std::string kept = dir.Write("kept", "two\n");
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    Apply(replace, {kept, edited});
    // The file now differs from what the replace wrote, and putting the original back would lose
    // this line.
    std::ofstream(edited, std::ios::app) << "typed since\n";
    const std::vector<text::FileResult> results = Undo();
    // edited was given second but comes first here: the undo reports the files in reverse order.
    EXPECT_EQ(results[0].outcome, FileOutcome::Changed);
    EXPECT_EQ(results[1].outcome, FileOutcome::Replaced);
    EXPECT_EQ(FileBytes(kept), "two\n");
    EXPECT_EQ(FileBytes(edited), "2\ntyped since\n");
}

TEST_F(ReplaceInFiles, KeepsBackupsBesideTheFilesAndPrunesOldReplaces)
{
    const std::string path = dir.Write("f.txt", "two\n");
    // The plain .bak name is taken by a file that is no backup of this replace, so the backup has
    // to go to .bak.2 and this one must survive.
    dir.Write("f.txt.bak", "someone's own backup");
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    for (int round = 0; round < 3; ++round) {
        text::ReplaceJournal journal(journalRoot, text::BackupPlace::BesideFile);
        replace.Apply(replace.Plan({path}, 0), &journal);
        // Called after each replace, so the third round is the first with one too many.
        text::ReplaceJournal::Prune(journalRoot, 2);
        // Puts the match back for the next round; the file would otherwise hold "2" and give
        // nothing to replace.
        dir.Write("f.txt", "two\n");
    }
    EXPECT_EQ(FileBytes(dir.Join("f.txt.bak")), "someone's own backup");
    EXPECT_EQ(FileBytes(dir.Join("f.txt.bak.2")), "two\n");
    std::size_t replaces = 0;
    // Each recorded replace is one entry directly under the root, so three rounds pruned to two
    // leave two entries.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(journalRoot))
        ++replaces;
    EXPECT_EQ(replaces, 2u);
}

// A full disk: the file stays as it was, no temporary file is left, nothing to undo for it.
TEST_F(ReplaceInFiles, AFullDiskLeavesTheFileAsItWas)
{
    const std::string folder = dir.Join("small");
    const testsupport::SmallDisk disk(folder);
    // Mounting needs rights and support that a test machine may lack, so the test is skipped
    // rather than failed.
    if (!disk.Mounted())
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.Error();
    // Each a becomes four, so 20000 bytes fit on the disk and the 80000 of the result do not.
    const std::string before(20000, 'a');
    const std::string path = folder + "/f";
    std::ofstream(path) << before;
    const text::ReplaceInFiles replace(MatcherOf("a"), "aaaa");
    const std::vector<text::FileResult> results = Apply(replace, {path});
    EXPECT_EQ(results[0].outcome, FileOutcome::Failed);
    EXPECT_EQ(results[0].detail, "No space left on device");
    EXPECT_EQ(FileBytes(path), before);
    // The exact list of names shows that the partly written new content was removed again.
    EXPECT_EQ(testsupport::FolderNames(folder), std::vector<std::string>{"f"});
}

// Where the journal is on another file system than the file, the original is copied into it.
TEST_F(ReplaceInFiles, KeepsACopyWhereTheJournalIsOnAnotherFileSystem)
{
    // The journal root stays in dir while this folder gets a file system of its own. Neither a
    // rename nor a hard link can cross that border, so the original must be copied out and, on
    // undo, back.
    const std::string folder = dir.Join("other-disk");
    const testsupport::SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.Error();
    const std::string path = folder + "/f";
    std::ofstream(path) << "one two\n";
    const text::ReplaceInFiles replace(MatcherOf("two"), "2");
    EXPECT_EQ(Apply(replace, {path})[0].outcome, FileOutcome::Replaced);
    EXPECT_EQ(FileBytes(path), "one 2\n");
    Undo();
    EXPECT_EQ(FileBytes(path), "one two\n");
}

// A user who may not write the folder: the file is left as it was, with the system's reason.
// Root may write everywhere, so the replace runs in a child that gives its rights up.
TEST_F(ReplaceInFiles, AFolderWithoutWriteRightsIsReportedAsAUserWithoutThem)
{
    if (testsupport::kSanitizerForbidsThreadsAfterFork)
        GTEST_SKIP() << "the child that gives its rights up replaces on a thread, which "
                        "ThreadSanitizer does not allow after a fork (trawlix-cli replace is "
                        "tried so instead)";
    const std::string folder = dir.Join("shut");
    fs::create_directory(folder);
    const std::string path = dir.Write("shut/f", "two\n");
    // The child has to pass through the temporary folder to reach the file, so others get the
    // right to enter it.
    fs::permissions(dir.Path(), fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    // Replaces the folder's whole mode: others may list and enter it but not write.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string root = dir.Join("journal-of-nobody");
    fs::create_directory(root);
    // The journal is open to everyone, so that only the shut folder can make the replace fail.
    fs::permissions(root, fs::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on each path. Returning would run the remaining tests a second
    // time and destroy objects that the parent still uses, such as the temporary folder.
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it. Exit code
        // 3 means that the rights could not be given up.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // Built after the fork, because only the calling thread lives on in the child; a pool
        // started in the parent would have no workers here.
        platform::WorkerPool pool(1);
        const text::ReplaceInFiles replace(MatcherOf("two"), "2", false, pool);
        text::ReplaceJournal journal(root, text::BackupPlace::Journal);
        const std::vector<text::FileResult> results = replace.Apply(replace.Plan({path}, 0), &journal);
        // Passed to the parent as the exit code: 0 for the expected refusal, 4 for any other
        // result.
        const bool refused = results[0].outcome == FileOutcome::Failed
                             && results[0].detail == "Permission denied";
        ::_exit(refused ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Not started by root, the child kept the owner's rights and could write, which gives code 4.
    // Under root the same code is a failure.
    if (::geteuid() != 0 && WIFEXITED(status) && WEXITSTATUS(status) == 4)
        GTEST_SKIP() << "the tests run as the folder's owner, who may write it";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FileBytes(path), "two\n");
}

// A cancel lets the file being written finish and starts no other: each file wholly old or
// wholly new, and the results say which.
// A legacy 8-bit file keeps ASCII in single bytes: an ASCII replacement is written byte for
// byte; one with other characters would be bytes of another encoding, and is refused.
TEST_F(ReplaceInFiles, ALegacyFileTakesOnlyAnAsciiReplacement)
{
    // E9 followed by a space is not valid UTF-8, so the file is taken as 8-bit text.
    const std::string path = dir.Write("latin", "caf\xE9 two\n");
    const text::ReplaceInFiles accented(MatcherOf("two"), "zw\xC3\xA9");
    const std::vector<text::FileResult> refused = Apply(accented, {path});
    EXPECT_EQ(refused[0].outcome, FileOutcome::Failed);
    EXPECT_NE(refused[0].detail.find("beyond ASCII"), std::string::npos) << refused[0].detail;
    EXPECT_EQ(FileBytes(path), "caf\xE9 two\n");
    EXPECT_EQ(Apply(text::ReplaceInFiles(MatcherOf("two"), "2"), {path})[0].outcome,
              FileOutcome::Replaced);
    EXPECT_EQ(FileBytes(path), "caf\xE9 2\n");
}

TEST_F(ReplaceInFiles, ACancelLeavesEachFileWhollyOldOrWhollyNew)
{
    // Cancels at the first meter value above 0. The flag stays set even if a later value is 0.
    class CancelAfterOne : public text::Progress {
    public:
        void SetMeter(int percent) override { done = done || percent > 0; }
        bool Cancelled() const override { return done; }
        bool done = false;
    } progress;
    const std::vector<std::string> paths = {dir.Write("1", "two two\n"), dir.Write("2", "two\n"),
                                            dir.Write("3", "two\n")};
    // One worker writes the files one after another; with more, several could be under way when
    // the cancel comes.
    platform::WorkerPool pool(1);
    const text::ReplaceInFiles replace(MatcherOf("two"), "2", false, pool);
    text::ReplaceJournal journal(journalRoot, text::BackupPlace::Journal);
    // Only Apply gets the progress, so the plan is complete and the cancel falls between the files
    // being written. Both matches of the first file are done.
    const std::vector<text::FileResult> results = replace.Apply(replace.Plan(paths, 0), &journal, &progress);
    EXPECT_EQ(results[0].outcome, FileOutcome::Replaced);
    EXPECT_EQ(FileBytes(paths[0]), "2 2\n");
    for (std::size_t i = 1; i < paths.size(); ++i) {
        EXPECT_EQ(results[i].outcome, FileOutcome::NotDone);
        EXPECT_EQ(FileBytes(paths[i]), "two\n");
    }
}

TEST_F(ReplaceInFiles, RefusesSearchTextsThatReplaceNothing)
{
    // A reason that is not empty means the replace is refused. An empty replacement is allowed,
    // since it deletes the matches.
    EXPECT_NE(text::ReplaceInFiles(MatcherOf("\\?"), "x").Refusal(), "");
    EXPECT_NE(text::ReplaceInFiles(MatcherOf(""), "x").Refusal(), "");
    EXPECT_EQ(text::ReplaceInFiles(MatcherOf("x"), "").Refusal(), "");
}

} // namespace
