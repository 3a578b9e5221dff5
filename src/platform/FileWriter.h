#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes a new version of a file without ever leaving a half-written file in its place: the
// bytes go to a temporary file in the target's folder, which replaces the target in one rename
// only when Commit succeeds. A writer dropped without Commit removes its temporary file and
// leaves the target as it was. The temporary file is named after the target,
// ".NAME.trawlix-XXXXXXXX.tmp", and one of the same target that a writer killed on its way
// left behind is removed when the target is next written.
//
// An existing target keeps its permission bits (and, where the system allows, its owner). A
// symbolic link is written through, so the link stays and the file it names is replaced; as
// the kernel's protected_symlinks rule has it, a link in a sticky folder that everyone may
// write (/tmp) is followed only when it is the user's own or the folder owner's, and a link to
// a file that does not exist is refused rather than followed. A target that has other names
// (hard links, which the rename would leave with the old contents), that is a folder, or that
// the user may not write, is refused; so is one that is not a regular file (a device, a FIFO),
// unless the process writes into such targets (WriteIntoSpecialTargets).
class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Makes the temporary file (or opens a target written straight into); false with Error()
    // set when the target cannot be written.
    bool Open(const std::string& path);
    // Whether the bytes go straight into the target, with no temporary file.
    bool Direct() const { return m_direct; }
    // Buffered; false once any write has failed.
    bool Write(std::string_view bytes);
    // Flushes, syncs and renames the temporary file over the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    // The system's reason for the first failure, e.g. "Permission denied", or why the target
    // is refused.
    const std::string& Error() const { return m_error; }

    // From now on what cannot be replaced is written straight into, as a shell's redirection
    // would: "-" is standard output; a target that is the file standard output or error writes
    // (/dev/stdout, or the file they were redirected to) is written through them; a device, a
    // FIFO or a socket (/dev/null, a terminal) is opened and written. Such a target is never
    // replaced by a regular file, and what went into it cannot be taken back: Discard sends
    // the rest. For command-line tools, whose outputs are named as a shell names them.
    static void WriteIntoSpecialTargets();

    // From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE (those not ignored) remove the temporary
    // files of the writers open at that moment before they end the process as they would have.
    static void RemoveTemporariesOnSignals();

private:
    bool OpenDirect(int fd);
    bool FollowLinks(const std::string& path);
    bool MakeTemporary();
    bool Flush();
    bool WriteAll(std::string_view bytes);
    bool Fail(int error);
    bool Fail(std::string reason);

    std::string m_target;
    std::string m_temporary;
    std::string m_buffer;
    std::string m_error;
    int m_fd = -1;
    int m_signalSlot = -1; // where the temporary file is known to the signal handler
    bool m_direct = false; // written straight into the target
};

// Whether writing the path writes standard output: "-", or the file standard output is
// (/dev/stdout, the file it was redirected to).
bool WritesStandardOutput(const std::string& path);

} // namespace platform
