#include "platform/MemoryLimit.h"

#include <algorithm>
#include <limits>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

std::uint64_t SoftLimit(int resource)
{
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::uint64_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace

std::uint64_t MemoryLimit()
{
    return std::min({PhysicalMemory(), SoftLimit(RLIMIT_AS), SoftLimit(RLIMIT_DATA)});
}

void AdviseHugePages(char* block, std::size_t size)
{
    constexpr std::uintptr_t kHugePage = 2 << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    // The start is rounded up and the end down, so the advice stays inside the block. With 5 MiB
    // at 0x100000, first is 0x200000 and end 0x600000: two pages. With 1 MiB at 0x300000 both are
    // 0x400000, and nothing is asked.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (begin + size) & ~(kHugePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void ReturnFreedMemory()
{
    ::malloc_trim(0);
}

} // namespace platform
