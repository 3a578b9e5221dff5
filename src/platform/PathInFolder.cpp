#include "platform/PathInFolder.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kLongestPiece = PATH_MAX - 1;

int OpenPiece(int folder, const std::string& piece)
{
    int fd;
    do {
        fd = ::openat(folder, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

PathInFolder::PathInFolder(const std::string& path) : m_folder(AT_FDCWD), m_name(path.c_str())
{
    if (path.size() <= kLongestPiece)
        return;
    const std::size_t slash = path.find_last_of('/');
    m_name = slash + 1 == path.size() ? "." : path.c_str() + slash + 1;
    if (!OpenFolder(path, slash + 1))
        m_name = path.c_str();
}

PathInFolder::~PathInFolder()
{
    if (m_ownsFolder)
        ::close(m_folder);
}

// Opens path[0, end) piece by piece, each piece ending at a slash; a single name longer than a
// piece can hold is too long for any call.
bool PathInFolder::OpenFolder(const std::string& path, std::size_t end)
{
    int folder = AT_FDCWD;
    std::size_t at = 0;
    if (path.front() == '/') {
        folder = OpenPiece(AT_FDCWD, "/");
        at = 1;
    }
    bool owned = folder >= 0;
    int error = folder >= 0 || folder == AT_FDCWD ? 0 : errno;
    while (error == 0 && at < end) {
        std::size_t stop = std::min(end, at + kLongestPiece);
        if (stop < end)
            stop = path.rfind('/', stop - 1) + 1;
        if (stop <= at) {
            error = ENAMETOOLONG;
            break;
        }
        const int next = OpenPiece(folder, path.substr(at, stop - at));
        error = next < 0 ? errno : 0;
        if (owned)
            ::close(folder);
        folder = next;
        owned = next >= 0;
        at = stop;
    }
    if (error != 0) {
        if (owned)
            ::close(folder);
        m_error = error;
        return false;
    }
    m_folder = folder;
    m_ownsFolder = owned;
    return true;
}

} // namespace platform
