#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The folder of the running program (from /proc/self/exe), without a trailing slash; empty
// when it cannot be found.
std::string ProgramDirectory();

// The user's home folder ($HOME, else the password database), without a trailing slash.
std::string HomeDirectory();

// The path with a slash at its end, added only if it has none.
std::string WithTrailingSlash(std::string path);

// The folder part of the path with its slash ("/a/b/" of "/a/b/c"); empty when it has none.
std::string DirectoryOf(const std::string& path);

// The path made absolute against the current directory, any leading "./" dropped; an absolute
// or empty path, or any path when the current directory cannot be read, comes back as it is.
// The open file is known by its full path: a relative one would name another file once the
// current directory moves.
std::string FullPath(const std::string& path);

// The process's current directory; empty when it cannot be read (it was removed).
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

// True when both paths name one existing file (device and inode, links followed).
bool SameFile(const std::string& first, const std::string& second);

// True when the file can be opened for reading.
bool CanOpenForReading(const std::string& path);

// True when the path names a regular file (links followed) that can be opened for reading;
// otherwise reason is the system's reason ("No such file or directory", "Is a directory" ...).
bool IsReadableFile(const std::string& path, std::string& reason);

// A file's size in bytes and the time of its last change (seconds since 1970), links followed.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
};
// False, with the stamp left alone, when the file's status cannot be read.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);
// The same for the name in an open folder (a descriptor), links followed.
bool ReadFileStampAt(int folderFd, const char* name, FileStamp& stamp);

// Deletes the file; false when it could not be deleted, with the system's reason.
bool DeleteFile(const std::string& path, std::string* reason = nullptr);

} // namespace platform
