#include "platform/Descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

namespace platform {
namespace {

// Beyond this a limit is as good as none, and open descriptors are not probed one by one.
constexpr std::size_t kPlenty = 1 << 20;

// Those open now: the entries of /proc/self/fd but the one that reads it; without /proc, each
// descriptor below the limit asked in turn.
std::size_t OpenDescriptors(std::size_t limit)
{
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        std::size_t open = 0;
        while (const dirent* entry = ::readdir(dir))
            open += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(dir);
        return open > 0 ? open - 1 : 0;
    }
    std::size_t open = 0;
    for (std::size_t fd = 0; fd < limit && fd < kPlenty; ++fd)
        open += ::fcntl(static_cast<int>(fd), F_GETFD) != -1 ? 1 : 0;
    return open;
}

} // namespace

std::size_t DescriptorLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > kPlenty)
        return kPlenty;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t DescriptorsFree()
{
    const std::size_t limit = DescriptorLimit();
    const std::size_t open = OpenDescriptors(limit);
    return open < limit ? limit - open : 0;
}

void RaiseDescriptorLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max ||
        limit.rlim_cur >= kPlenty)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > kPlenty
                         ? kPlenty
                         : limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace platform
