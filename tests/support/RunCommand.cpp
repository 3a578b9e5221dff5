/*
 * Runs a program as a child process and returns its exit status and output. Both public functions
 * go through Run, which forks, redirects the child's standard streams and starts the program with
 * execv. Output is captured in files of a TempDir and not in pipes, so the child can write any
 * amount while the parent just waits, and the files are read once it has ended.
 */
#include "support/RunCommand.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace testsupport {
namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RedirectChild(const std::string& outPath, const std::string& errPath)
{
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
}

CommandResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::string& outputPath, const std::string& folder, int user)
{
    TempDir capture;
    const std::string outPath = outputPath.empty() ? capture.Join("out") : outputPath;
    const std::string errPath = capture.Join("err");
    // The pointers borrow from program and args, which live until Run returns; execv needs the
    // null at the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        RedirectChild(outPath, errPath);
        // The group changes before the user, since a process that has given up root may no longer
        // change its group. The capture files are opened earlier still, while the child has the
        // rights to do so. A step that fails here exits with 126, and a failed execv with 127;
        // _exit leaves the parent's copied stdio buffers unflushed.
        if ((!folder.empty() && ::chdir(folder.c_str()) != 0)
            || (user != -1 && (::setgid(static_cast<gid_t>(user)) != 0
                               || ::setuid(static_cast<uid_t>(user)) != 0)))
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    CommandResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    if (outputPath.empty())
        result.out = ReadWhole(outPath);
    result.err = ReadWhole(errPath);
    return result;
}

} // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::string& outputPath)
{
    return Run(program, args, outputPath, {}, -1);
}

CommandResult RunCommandIn(const std::string& folder, const std::string& program,
                           const std::vector<std::string>& args, int user)
{
    return Run(program, args, {}, folder, user);
}

} // namespace testsupport
