/*
 * Keeps one process-wide count of loans, raised before a loan is made and lowered by its
 * destructor.
 */
#include "search/DirectoryLoan.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace search {
namespace {

std::atomic<int> loansOut{0};

} // namespace

std::shared_ptr<const DirectoryLoan>
DirectoryLoan::Lend(std::shared_ptr<platform::DirectoryHandle> directory, int mostLent)
{
    // Adding before comparing lets no two threads take the same last place: with 255 out one gets
    // 255 and its loan, the next gets 256 and is refused.
    if (loansOut.fetch_add(1, std::memory_order_relaxed) >= std::min(mostLent, kMostLent)) {
        loansOut.fetch_sub(1, std::memory_order_relaxed);
        return nullptr;
    }
    return std::shared_ptr<const DirectoryLoan>(new DirectoryLoan(std::move(directory)));
}

DirectoryLoan::DirectoryLoan(std::shared_ptr<platform::DirectoryHandle> directory)
    : m_directory(std::move(directory))
{
}

DirectoryLoan::~DirectoryLoan()
{
    loansOut.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace search
