#pragma once

#include "platform/DirectoryHandle.h"

#include <memory>

namespace search {

// A directory one thread of a search has open, lent to another thread that goes on with part of
// its work there (the rest of its files, some of its subdirectories), so that the other opens
// what it needs by name inside it. The directory stays open for as long as a loan of it is
// held. Every loan may hold a descriptor after the lender has left the directory, so the
// process lends only so many at once: many searches running together stay far inside the
// descriptor limit, and a thread that finds none free keeps that work to itself.
class DirectoryLoan {
public:
    static constexpr int kMostLent = 256;

    // Null when mostLent loans (at most kMostLent) are out, whichever searches hold them.
    static std::shared_ptr<const DirectoryLoan>
    Lend(std::shared_ptr<platform::DirectoryHandle> directory, int mostLent = kMostLent);

    ~DirectoryLoan();
    DirectoryLoan(const DirectoryLoan&) = delete;
    DirectoryLoan& operator=(const DirectoryLoan&) = delete;

    // The directory itself, for a walk that goes on below it; such a walk never closes it.
    const std::shared_ptr<platform::DirectoryHandle>& Handle() const { return m_directory; }

private:
    explicit DirectoryLoan(std::shared_ptr<platform::DirectoryHandle> directory);

    std::shared_ptr<platform::DirectoryHandle> m_directory;
};

} // namespace search
