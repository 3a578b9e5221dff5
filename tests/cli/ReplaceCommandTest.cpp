/*
 * Runs the replace command inside a temporary tree and checks the bytes left on disk, the exit
 * status and what undo brings back. The fixture makes the tree and points XDG_DATA_HOME at a
 * sibling folder, so what the program keeps there stays out of both the user's own data and the
 * tree being compared. Tests write files, run the command through one helper that starts it in the
 * tree, then read the files again. An undo acts on an earlier replace, so those two runs must
 * share a fixture and keep their order.
 */
#include "support/RunCommand.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::CommandResult;
using testsupport::FileBytes;
using testsupport::RunCommandIn;
using testsupport::TempDir;
using testsupport::Utf16File;

// The files of a tree by their names, for comparing trees.
std::map<std::string, std::string> Contents(const std::string& folder)
{
    // Keys are paths relative to the folder, so trees in different places compare equal, in
    // whatever order the files are visited. Links are left out because is_regular_file follows
    // them; empty folders do not show either.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink())
            files[fs::relative(entry.path(), folder).string()] = FileBytes(entry.path().string());
    }
    return files;
}

class ReplaceCommand : public testing::Test {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        // The value is copied before setenv, which may make the pointer from getenv invalid. An
        // empty optional means the variable was not set, which differs from set but empty.
        m_oldData = data != nullptr ? std::optional<std::string>(data) : std::nullopt;
        ::setenv("XDG_DATA_HOME", dir.Join("data").c_str(), 1);
        fs::create_directory(tree);
    }
    // The environment belongs to the whole test process, so the old state is put back for the
    // tests that follow, including the state of not being set.
    void TearDown() override
    {
        if (m_oldData)
            ::setenv("XDG_DATA_HOME", m_oldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    CommandResult Cli(const std::vector<std::string>& args, int user = -1)
    {
        // Starting in the tree makes operands and printed paths relative to it, such as "sub" or
        // "shut/f.txt".
        return RunCommandIn(tree, TRAWLIX_CLI_PATH, args, user);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        return dir.Write("tree/" + name, bytes);
    }

    // Must be declared before tree, whose initializer calls dir.Join: members are initialized in
    // the order of their declaration.
    TempDir dir;
    std::string tree = dir.Join("tree");

private:
    std::optional<std::string> m_oldData;
};

// Every kind of file through the command: the dry run's diff, applied by patch and by git
// apply to copies of the tree, gives what the replace writes; the undo gives the tree back.
TEST_F(ReplaceCommand, ReplacesEveryKindOfFileAsItsDiffSaysAndUndoesToTheSameBytes)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"lf.txt", "one two\nthree two two\n", "one 2\nthree 2 2\n"},
        {"crlf.txt", "a two\r\nb\r\ntwo\r\n", "a 2\r\nb\r\n2\r\n"},
        {"cr.txt", "two\rx\rtwo", "2\rx\r2"},
        {"mixed.txt", "two\r\nx\ntwo\ry two\n", "2\r\nx\n2\ry 2\n"},
        {"no-last-end.txt", "x\ntwo", "x\n2"},
        {"utf8-mark.txt", "\xEF\xBB\xBFtwo\n", "\xEF\xBB\xBF" "2\n"},
        {"utf16le.txt", Utf16File(u"two\r\nx two\r\n", false), Utf16File(u"2\r\nx 2\r\n", false)},
        {"utf16be.txt", Utf16File(u"x\ntwo", true), Utf16File(u"x\n2", true)},
        {"eight-bit.txt", "caf\xE9 two\n", "caf\xE9 2\n"},
        {"far.txt", "two\n" + std::string(20, '\n') + "two\n", "2\n" + std::string(20, '\n') + "2\n"},
        {"read-only.txt", "two\n", "2\n"},
        {"sub/deep.txt", "two\n", "2\n"},
        {"name with spaces.txt", "two\n", "2\n"},
    };
    for (const Case& c : cases)
        Write(c.name, c.before);
    // The mode is set only after the file is written, since an owner other than root could not
    // write it afterwards.
    fs::permissions(tree + "/read-only.txt", fs::perms::owner_read);
    const std::string outside = dir.Write("outside/target.txt", "two\n");
    fs::create_symlink(outside, tree + "/link.txt");
    // The length is given because a plain C string would end at the NUL. The text does contain
    // "two", so the file stays the same only if the command passes it over.
    Write("binary.bin", std::string("two\0", 4));
    // Taken once every file is in place; both the dry run and the undo are held against it.
    const std::map<std::string, std::string> before = Contents(tree);

    const CommandResult dry = Cli({"replace", "-r", "-s", "-t", "two", "--replace", "2", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(Contents(tree), before) << "a dry run writes nothing";
    // Written beside the tree, not in it, so the patch is neither copied, nor searched by the next
    // replace, nor seen by Contents.
    const std::string patchFile = dir.Write("changes.diff", dry.out);
    for (const char* tool : {"patch", "git"}) {
        SCOPED_TRACE(tool);
        const std::string copy = dir.Join(std::string("copy-") + tool);
        // Without an option for symbolic links, copy follows them, so link.txt becomes a regular
        // file in the copy and neither tool can reach the file outside through it.
        fs::copy(tree, copy, fs::copy_options::recursive);
        // The diff names files relative to the tree, so -p0 strips nothing from the paths and the
        // tool has to run at the top of the copy.
        const CommandResult applied =
            std::string(tool) == "patch"
                ? RunCommandIn(copy, "/usr/bin/patch", {"-s", "-p0", "-i", patchFile})
                : RunCommandIn(copy, "/usr/bin/git", {"apply", "-p0", patchFile});
        EXPECT_EQ(applied.status, 0) << applied.out << applied.err;
        for (const Case& c : cases)
            EXPECT_EQ(FileBytes(copy + "/" + c.name), c.after) << c.name;
    }

    const CommandResult replaced = Cli({"replace", "-r", "-s", "-t", "two", "--replace", "2"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    for (const Case& c : cases)
        EXPECT_EQ(FileBytes(tree + "/" + c.name), c.after) << c.name;
    EXPECT_TRUE(fs::is_symlink(tree + "/link.txt"));
    // The replace went through the link to its target while the link stayed a link. Contents skips
    // links, so the target needs its own checks here and after the undo.
    EXPECT_EQ(FileBytes(outside), "2\n");
    EXPECT_EQ(FileBytes(tree + "/binary.bin"), std::string("two\0", 4));
    EXPECT_NE(replaced.err.find("binary.bin: left alone"), std::string::npos) << replaced.err;
    // The mask keeps just the read, write and execute bits, so the test demands the exact mode set
    // earlier, not merely that the file is still readable.
    EXPECT_EQ(fs::status(tree + "/read-only.txt").permissions() & fs::perms::all, fs::perms::owner_read);

    const CommandResult undone = Cli({"replace", "--undo"});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(Contents(tree), before);
    EXPECT_EQ(FileBytes(outside), "two\n");
    EXPECT_EQ(Cli({"replace", "--undo"}).status, 1) << "nothing left to undo";
}

TEST_F(ReplaceCommand, ExitStatusSaysWhatHappened)
{
    Write("f.txt", "two\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"nothing_matched", {"replace", "-t", "zzz", "--replace", "y"}, 1},
        {"no_replacement", {"replace", "-t", "two"}, 2},
        {"no_short_letter_for_it", {"replace", "-R", "x", "-t", "two"}, 2},
        {"bad_backup_place", {"replace", "-t", "two", "--replace", "y", "--backup", "tape"}, 2},
        {"group_the_pattern_lacks", {"replace", "-e", "two", "--replace", "$1"}, 2},
        {"lists_files_only", {"replace", "-t", "\\?", "--replace", "y"}, 2},
        {"an_operand_naming_nothing", {"replace", "-t", "two", "--replace", "y", "nosuch"}, 2},
        {"standard_input", {"replace", "-t", "two", "--replace", "y", "-"}, 2},
    };
    // The cases share one f.txt, which works because none may change it; checking it after every
    // run shows which case did.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cli(c.args).status, c.status);
        EXPECT_EQ(FileBytes(tree + "/f.txt"), "two\n");
    }
}

// As search takes them: a file operand is replaced in whatever its name, a folder is walked.
TEST_F(ReplaceCommand, TakesFilesAndFoldersAsSearchDoes)
{
    Write("f.txt", "two\n");
    Write("sub/g.txt", "two\n");
    Write("sub/h.c", "two\n");
    // -f "*.c" applies to what the walk of sub finds: h.c passes and g.txt does not. f.txt fails
    // it too, but is named as an operand and so is replaced.
    const CommandResult result =
        Cli({"replace", "-t", "two", "--replace", "three", "-f", "*.c", "f.txt", "sub"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FileBytes(tree + "/f.txt"), "three\n");
    EXPECT_EQ(FileBytes(tree + "/sub/g.txt"), "two\n");
    EXPECT_EQ(FileBytes(tree + "/sub/h.c"), "three\n");
}

TEST_F(ReplaceCommand, KeepsBackupsBesideTheFilesWhenAsked)
{
    Write("f.txt", "one two\n");
    // The braces keep the digit after them out of the group number, and $$ stands for one dollar
    // sign: group 1 is "o", so "one" becomes "o1$".
    const CommandResult result =
        Cli({"replace", "-e", "(o)ne", "--replace", "${1}1$$", "--backup", "suffix"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FileBytes(tree + "/f.txt"), "o1$ two\n");
    EXPECT_EQ(FileBytes(tree + "/f.txt.bak"), "one two\n");
    EXPECT_EQ(Cli({"replace", "--undo"}).status, 0);
    EXPECT_EQ(FileBytes(tree + "/f.txt"), "one two\n");
}

TEST_F(ReplaceCommand, UndoRefusesAFileChangedSinceAndSaysWhich)
{
    Write("kept.txt", "two\n");
    Write("edited.txt", "two\n");
    ASSERT_EQ(Cli({"replace", "-t", "two", "--replace", "2"}).status, 0);
    Write("edited.txt", "2 and more\n");
    const CommandResult undone = Cli({"replace", "--undo"});
    // Undo goes on past the file it refuses: kept.txt is restored although the status is 2.
    EXPECT_EQ(undone.status, 2);
    EXPECT_NE(undone.err.find("edited.txt: not put back: it changed after the replace"),
              std::string::npos) << undone.err;
    EXPECT_EQ(FileBytes(tree + "/kept.txt"), "two\n");
    EXPECT_EQ(FileBytes(tree + "/edited.txt"), "2 and more\n");
}

TEST_F(ReplaceCommand, AFullDiskIsAnErrorAndTheFileStays)
{
    const testsupport::SmallDisk disk(tree + "/small");
    if (!disk.Mounted())
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.Error();
    // Each "a" becomes four, so the result needs 80000 bytes where the original takes 20000. The
    // disk has to hold the original but not the result as well.
    const std::string before(20000, 'a');
    Write("small/f.txt", before);
    const CommandResult result = Cli({"replace", "-r", "-t", "a", "--replace", "aaaa"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    EXPECT_EQ(FileBytes(tree + "/small/f.txt"), before);
    // The original must be the only name left, so a partly written new file may not remain after
    // the failure.
    EXPECT_EQ(testsupport::FolderNames(tree + "/small"), std::vector<std::string>{"f.txt"});
}

// A user who may not write the file's folder: an error, the file as it was. Root may write
// everywhere, so the command runs as a user without rights.
TEST_F(ReplaceCommand, AFolderWithoutWriteRightsIsAnErrorForAUserWithoutThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving rights up to another user needs root; as the folder's owner the "
                        "folder could be written";
    Write("shut/f.txt", "two\n");
    // The other user needs to read and enter every folder on the way to the file, and to read the
    // file itself. Otherwise the run would fail before it tries to write. Adding the bits leaves
    // the owner's rights as they are.
    fs::permissions(dir.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(tree, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(tree + "/shut", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(tree + "/shut/f.txt", fs::perms::others_read, fs::perm_options::add);
    fs::create_directory(dir.Join("data"));
    // The data folder is made writable for everyone, so that the only obstacle left is the folder
    // shut.
    fs::permissions(dir.Join("data"), fs::perms::all);
    const CommandResult result = Cli({"replace", "-r", "-t", "two", "--replace", "2"}, 65534);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find("shut/f.txt: not replaced: Permission denied"), std::string::npos)
        << result.err;
    EXPECT_EQ(FileBytes(tree + "/shut/f.txt"), "two\n");
}

} // namespace
