// trawlix-cli search on trees built to hurt: special files, links into the kernel's file
// systems, link loops, awkward names, a sparse file of 5 GiB, files that change while they are
// read, folders and files without rights. Every run has a time limit, so a search that hangs
// fails instead of stopping the test run.
#include "support/RunCommand.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::CommandResult;
using testsupport::RunCommand;
using testsupport::TempDir;

constexpr int kTimedOut = 124; // timeout(1)'s status for a program it had to stop

// The search, given at most 60 seconds; with asNobody (and when the tests run as root) as the
// user nobody, who has no rights beyond what the files grant everyone.
CommandResult Search(const std::vector<std::string>& args, bool asNobody = false)
{
    std::vector<std::string> command{"60"};
    if (asNobody && ::geteuid() == 0)
        command.insert(command.end(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups"});
    command.insert(command.end(), {TRAWLIX_CLI_PATH, "search"});
    command.insert(command.end(), args.begin(), args.end());
    return RunCommand("/usr/bin/timeout", command);
}

std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// A FIFO, a socket and (as root) a character device like /dev/zero, and links to /dev/zero, to
// /proc and to /dev: none is ever read, none is entered, and the search ends at once.
TEST(SearchFaults, SpecialFilesAndLinksIntoTheKernelNeverHang)
{
    TempDir dir;
    dir.Write("plain.txt", "text");
    ASSERT_EQ(::mkfifo(dir.Join("fifo.txt").c_str(), 0644), 0);
    ASSERT_TRUE(MakeSocket(dir.Join("socket.txt")));
    ::mknod(dir.Join("zero.txt").c_str(), S_IFCHR | 0644, ::makedev(1, 5)); // root only
    ASSERT_EQ(::symlink("/dev/zero", dir.Join("link-to-zero.txt").c_str()), 0);
    ASSERT_EQ(::symlink("/proc", dir.Join("proc").c_str()), 0);
    ASSERT_EQ(::symlink("/dev", dir.Join("dev").c_str()), 0);
    for (const char* text : {"text", "\\?"}) {
        SCOPED_TRACE(text);
        const auto result = Search({"-r", "-t", text, "-f", ".txt", dir.Path()});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, dir.Join("plain.txt") + "\n");
        EXPECT_EQ(result.err, "");
    }
}

TEST(SearchFaults, LinkLoopsEndTheSearch)
{
    TempDir dir;
    dir.Write("a/inner.txt", "text");
    ASSERT_EQ(::symlink("..", dir.Join("a/up").c_str()), 0);
    ASSERT_EQ(::symlink("loop.txt", dir.Join("loop.txt").c_str()), 0);
    ASSERT_EQ(::symlink("pong.txt", dir.Join("ping.txt").c_str()), 0);
    ASSERT_EQ(::symlink("ping.txt", dir.Join("pong.txt").c_str()), 0);
    const auto result = Search({"-r", "-t", "text", dir.Path()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, dir.Join("a/inner.txt") + "\n");
}

// Names are bytes: a newline, bytes that are no UTF-8 and a leading dash come out as they are,
// and a path that begins with a dash is taken after "--".
TEST(SearchFaults, AwkwardNamesComeOutAsTheyAre)
{
    TempDir dir;
    const std::vector<std::string> names{"-n.txt", "new\nline.txt", "\xff\xfe.txt"};
    std::string expected;
    for (const std::string& name : names)
        dir.Write("-dir/" + name, "text");
    auto result = Search({"-0", "-t", "text", dir.Join("-dir")});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const std::string& name : names)
        EXPECT_NE(result.out.find(dir.Join("-dir/" + name) + '\0'), std::string::npos) << name;
    result = RunCommand("/bin/sh", {"-c", "cd \"$1\" && exec \"$0\" search -t text -f -n.txt -- -dir",
                                    TRAWLIX_CLI_PATH, dir.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "-dir/-n.txt\n");
}

TEST(SearchFaults, TreeDeeperThanAnyPathIsSearchedWhole)
{
    TempDir dir;
    const std::string bottom = dir.MakeDeepTree("level", 2000);
    const auto result = Search({"-r", "-t", "bottom", dir.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, bottom + "\n");
    EXPECT_EQ(result.err, "");
}

// A file deeper than any path can name whole is loaded by its path as well: its lines are
// found and shown, and a search starts at a folder of that depth.
TEST(SearchFaults, AFileDeeperThanAnyPathIsLoadedByItsPath)
{
    TempDir dir;
    const std::string bottom = dir.MakeDeepTree("level", 1000);
    ASSERT_GT(bottom.size(), std::size_t{PATH_MAX});
    const std::string folder = bottom.substr(0, bottom.rfind('/'));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {"search -n", {"search", "-r", "-n", "-t", "bottom", dir.Path()}, bottom + ":1:1:bottom\n"},
        {"search in the deep folder", {"search", "-t", "bottom", folder}, bottom + "\n"},
        {"show", {"show", bottom}, "bottom\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunCommand(TRAWLIX_CLI_PATH, c.args);
        EXPECT_EQ(result.status, 0) << result.err.substr(0, 300);
        EXPECT_EQ(result.out, c.out);
    }
}

// The kernel's files say they are empty and are made as they are read: they are read to their
// end, shown and searched.
TEST(SearchFaults, KernelFilesThatSayTheyAreEmptyAreReadWhole)
{
    const auto shown = RunCommand(TRAWLIX_CLI_PATH, {"show", "/proc/self/status"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.out.starts_with("Name:")) << shown.out;
    const auto found =
        RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "VmRSS", "-f", "status", "/proc/self"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "/proc/self/status\n");
}

// Under a limit of open files from 32 up the walk fits itself to what is free: every file is
// found and none is reported as "Too many open files"; that the search walked slower is said
// once. The chains are deeper than a walk keeps folders open by default.
TEST(SearchFaults, FewFileDescriptorsSkipNoFile)
{
    TempDir dir;
    std::string expected;
    for (int chain = 0; chain < 4; ++chain) {
        std::string level = "c" + std::to_string(chain) + "/";
        for (int depth = 0; depth < 36; ++depth, level += "d/")
            expected += dir.Write(level + "f.txt", "needle") + "\n";
    }
    const struct {
        const char* name;
        const char* limit;
        const char* threads;
    } cases[] = {{"one_thread_at_32", "32", "1"}, {"every_core_at_32", "32", "0"},
                 {"every_core_at_64", "64", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            RunCommand("/bin/sh", {"-c",
                                   "ulimit -n $1 && exec timeout 60 \"$0\" search -j $2 -r -t "
                                   "needle \"$3\"",
                                   TRAWLIX_CLI_PATH, c.limit, c.threads, dir.Path()});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(SortedLines(result.out), SortedLines(expected));
        EXPECT_EQ(result.err.find("Too many open files"), std::string::npos) << result.err;
        const std::size_t said = result.err.find("the limit of open files (ulimit -n ");
        EXPECT_NE(said, std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("the limit of open files", said + 1), std::string::npos);
    }
}

// 5 GiB, nearly all of it a hole, with the text at its very end: found in a quarter of a GiB
// of address space (the search holds one window of the file at a time).
TEST(SearchFaults, SparseFileOf5GiBIsSearchedInBoundedMemory)
{
    TempDir dir;
    const std::string path = dir.Join("sparse.dat");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const off_t end = 5LL << 30;
    ASSERT_EQ(::pwrite(fd, "needle", 6, end - 6), 6);
    ::close(fd);
    std::string limit = "ulimit -v 262144 && ";
    if (testsupport::kSanitizerNeedsAddressSpace)
        limit.clear();
    const auto result = RunCommand(
        "/bin/sh", {"-c", limit + "exec timeout 120 \"$0\" search -t needle \"$1\"",
                    TRAWLIX_CLI_PATH, dir.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, path + "\n");
}

// Another process cuts the file to nothing, lets it grow again and replaces it while it is
// searched: no crash and no SIGBUS, and the search lists the file or it does not.
TEST(SearchFaults, FileChangedWhileSearchedGivesAMatchOrNone)
{
    TempDir dir;
    const std::string path = dir.Join("changing.dat");
    constexpr off_t kSize = 200LL << 20;
    const auto fill = [&path] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        const bool filled = fd >= 0 && ::ftruncate(fd, kSize) == 0
                            && ::pwrite(fd, "needle", 6, kSize - 6) == 6;
        if (fd >= 0)
            ::close(fd);
        return filled;
    };
    ASSERT_TRUE(fill());
    std::atomic<bool> done{false};
    int changes = 0;
    std::thread changer([&] {
        for (int round = 0; !done; ++round) {
            const bool cut = round % 2 == 0 ? ::truncate(path.c_str(), 0) == 0
                                            : ::unlink(path.c_str()) == 0;
            changes += cut && fill() ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (int run = 0; run < 4; ++run) {
        const auto result = Search({"-t", "needle", dir.Path()});
        EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status << result.err;
        EXPECT_TRUE(result.out.empty() || result.out == path + "\n") << result.out;
    }
    done = true;
    changer.join();
    EXPECT_GT(changes, 0);
}

// As a user without rights: each folder and file that cannot be read is said once, with the
// system's reason, and everything else is searched. Nothing found and something unsearched
// exits 2.
TEST(SearchFaults, WhatCannotBeReadIsSaidOnceAndTheRestSearched)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    dir.Write("open/a.txt", "text");
    dir.Write("open/secret.txt", "text");
    dir.Write("closed/b.txt", "text");
    dir.Write("open/deeper/c.txt", "text");
    for (const char* folder : {"open", "closed", "open/deeper"})
        ASSERT_EQ(::chmod(dir.Join(folder).c_str(), 0755), 0);
    for (const char* file : {"open/a.txt", "open/deeper/c.txt"})
        ASSERT_EQ(::chmod(dir.Join(file).c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.Join("open/secret.txt").c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir.Join("closed").c_str(), 0), 0);
    if (::geteuid() != 0 && ::access(dir.Join("closed").c_str(), R_OK) == 0)
        GTEST_SKIP() << "this user reads folders without rights";

    auto result = Search({"-r", "-t", "text", dir.Path()}, true);
    EXPECT_EQ(result.status, 2); // found, and something could not be read
    const std::string expected[] = {dir.Join("open/a.txt"), dir.Join("open/deeper/c.txt")};
    for (const std::string& path : expected)
        EXPECT_NE(result.out.find(path + "\n"), std::string::npos) << path;
    const std::string said[] = {
        "trawlix-cli search: " + dir.Join("open/secret.txt") + ": Permission denied\n",
        "trawlix-cli search: " + dir.Join("closed") + ": Permission denied\n"};
    for (const std::string& line : said)
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    EXPECT_EQ(result.err.size(), said[0].size() + said[1].size()) << result.err;

    result = Search({"-r", "-t", "absent", dir.Path()}, true);
    EXPECT_EQ(result.status, 2);
    result = Search({"-r", "-t", "text", dir.Join("closed")}, true);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "trawlix-cli search: " + dir.Join("closed") + ": Permission denied\n");
    ::chmod(dir.Join("closed").c_str(), 0755);
}

} // namespace
