#include "platform/FileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::FolderNames;
using testsupport::TempDir;

constexpr uid_t kNobody = 65534;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error)
{
    platform::FileWriter writer;
    const bool written = writer.Open(path) && writer.Write(bytes) && writer.Commit();
    error = writer.Error();
    return written;
}

// Links in a sticky folder that everyone may write, as /tmp is: the user's own and the folder
// owner's are written through (the link stays, the file it names gets the bytes); another
// user's is refused as the kernel refuses to follow it, and a link to a missing file is
// refused, with nothing made or changed.
TEST(FileWriter, FollowsOnlyTheLinksTheKernelWouldFollow)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of other users can only be made as root";
    TempDir dir;
    const std::string shared = dir.Join("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string real = dir.Write("real.txt", "old");
    const struct {
        const char* name;
        uid_t linkOwner;
        std::string linkTo;
        bool written;
        const char* error;
    } cases[] = {
        {"own_link", 0, real, true, ""},
        {"folder_owners_link", kNobody, real, true, ""},
        {"link_to_a_link", 0, shared + "/own_link", true, ""},
        {"another_users_link", 1000, real, false, "neither you nor the folder's owner"},
        {"link_to_nothing", 0, dir.Join("missing.txt"), false, "which does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = shared + "/" + c.name;
        fs::create_symlink(c.linkTo, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        std::ofstream(real, std::ios::binary) << "old";
        std::string error;
        EXPECT_EQ(WriteWhole(link, "new", error), c.written);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(ReadAll(real), c.written ? "new" : "old");
        EXPECT_TRUE(fs::is_symlink(link));
    }
    EXPECT_FALSE(fs::exists(dir.Join("missing.txt")));
}

// A file with a second name would keep its old contents under that name once the new version
// were renamed over this one: refused, both names as they were.
TEST(FileWriter, RefusesAFileWithOtherNames)
{
    TempDir dir;
    const std::string target = dir.Write("a.txt", "old");
    ASSERT_EQ(::link(target.c_str(), dir.Join("b.txt").c_str()), 0);
    std::string error;
    EXPECT_FALSE(WriteWhole(target, "new", error));
    EXPECT_NE(error.find("2 names (hard links)"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(ReadAll(dir.Join("b.txt")), "old");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// What a writer killed on its way left is removed when the target is next written; the
// temporary file of a writer still at work (it holds its lock), and those of other targets,
// stay.
TEST(FileWriter, RemovesTheStaleTemporaryFilesOfItsTarget)
{
    TempDir dir;
    const std::string stale = dir.Write(".out.txt.trawlix-abcd1234.tmp", "half");
    const std::string busy = dir.Write(".out.txt.trawlix-wxyz6789.tmp", "going on");
    const std::string other = dir.Write(".other.txt.trawlix-abcd1234.tmp", "half");
    const int busyFd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
    std::string error;
    EXPECT_TRUE(WriteWhole(dir.Join("out.txt"), "new", error)) << error;
    ::close(busyFd);
    EXPECT_EQ(FolderNames(dir.Path()),
              (std::vector<std::string>{".other.txt.trawlix-abcd1234.tmp",
                                        ".out.txt.trawlix-wxyz6789.tmp", "out.txt"}));
}

// SIGINT, SIGTERM, SIGHUP and SIGPIPE remove a writer's temporary file before they end the
// process as they would have.
// The test's child: a fresh run of this program (a forked copy of a process with threads may not
// allocate or take locks before it execs, and writing a file does both) that writes part of a
// file and then takes the signal. It acts before the tests are set up and never returns.
constexpr char kSignalChild[] = "TRAWLIX_TEST_SIGNAL_CHILD"; // "SIGNAL:TARGET"

const bool g_isSignalChild = [] {
    const char* job = std::getenv(kSignalChild);
    if (!job)
        return false;
    char* target = nullptr;
    const int signal = static_cast<int>(std::strtol(job, &target, 10));
    // As a program started from a terminal has it: a test run in the background or under nohup
    // passes the signals on ignored, and an ignored signal is to stay so.
    ::signal(signal, SIG_DFL);
    platform::FileWriter::RemoveTemporariesOnSignals();
    platform::FileWriter writer;
    if (*target != ':' || !writer.Open(target + 1) || !writer.Write("part"))
        ::_exit(1);
    ::raise(signal);
    // A sanitizer may hand the signal on later; should nothing end the process, the alarm
    // does, and the test sees which signal did.
    ::alarm(10);
    for (;;)
        ::pause();
}();

TEST(FileWriter, SignalsThatEndTheProcessRemoveTheTemporaryFile)
{
    ASSERT_FALSE(g_isSignalChild);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const std::string job = std::string(kSignalChild) + "=" + std::to_string(signal) + ":"
            + dir.Join("out.txt");
        std::vector<char*> environment{const_cast<char*>(job.c_str())};
        for (char** variable = environ; *variable; ++variable)
            environment.push_back(*variable);
        environment.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execle("/proc/self/exe", "FileWriterTest", static_cast<char*>(nullptr),
                     environment.data());
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(FolderNames(dir.Path()).empty());
    }
}

} // namespace
