#include "platform/ProgramStart.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The search path when PATH is not set, as the C library takes it.
constexpr std::string_view kDefaultSearchPath = "/usr/bin:/bin";

bool IsExecutableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
        && ::access(path.c_str(), X_OK) == 0;
}

// The program's path, or empty with the failure set. Empty items of PATH are skipped: a
// program is never taken from whatever the current directory happens to be.
std::string FindProgram(const std::string& name, StartFailure& failure)
{
    if (name.find('/') != std::string::npos) {
        struct stat status {};
        if (::stat(name.c_str(), &status) != 0)
            failure = StartFailure::Missing;
        else if (!IsExecutableFile(name))
            failure = StartFailure::NotExecutable;
        return failure == StartFailure::None ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? std::string_view(path) : kDefaultSearchPath;
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        std::string candidate(folder);
        candidate += '/';
        candidate += name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    failure = StartFailure::NotOnPath;
    return {};
}

[[noreturn]] void ReportAndExit(int reportFd, int error)
{
    [[maybe_unused]] const ssize_t written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

// In the forked child, where only async-signal-safe calls may be made: a grandchild in a new
// session runs the program, so that nothing is left for this process to reap but the child.
// A failure before the program runs is written to reportFd as an errno value.
[[noreturn]] void RunInGrandchild(const char* program, char* const* argv, int input, int reportFd)
{
    if (::setsid() < 0)
        ReportAndExit(reportFd, errno);
    const pid_t grandchild = ::fork();
    if (grandchild < 0)
        ReportAndExit(reportFd, errno);
    if (grandchild > 0)
        ::_exit(0);
    if (::dup2(input, STDIN_FILENO) < 0)
        ReportAndExit(reportFd, errno);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &fallback, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(program, argv);
    ReportAndExit(reportFd, errno);
}

// The errno value the grandchild reported, or 0 when the program runs (the report pipe closed
// on its exec without a word).
int ReadReport(int reportFd)
{
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(reportFd, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

int Spawn(const std::string& program, const std::vector<std::string>& words)
{
    std::vector<std::string> copies(words);
    std::vector<char*> argv;
    for (std::string& word : copies)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t child = input < 0 ? -1 : ::fork();
    if (child == 0)
        RunInGrandchild(program.c_str(), argv.data(), input, report[1]);
    const int forkError = child < 0 ? errno : 0;
    ::close(report[1]);
    if (input >= 0)
        ::close(input);
    int error = forkError;
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        error = ReadReport(report[0]);
    }
    ::close(report[0]);
    return error;
}

} // namespace

StartResult StartDetached(const std::vector<std::string>& words)
{
    StartResult result;
    if (words.empty() || words.front().empty()) {
        result.failure = StartFailure::NoProgram;
        return result;
    }
    const std::string program = FindProgram(words.front(), result.failure);
    if (program.empty())
        return result;
    if (const int error = Spawn(program, words); error != 0) {
        result.failure = StartFailure::Refused;
        result.reason = std::strerror(error);
    }
    return result;
}

} // namespace platform
