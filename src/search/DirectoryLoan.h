#pragma once

#include "platform/DirectoryHandle.h"

#include <memory>

namespace search {

// A directory the walk has open, lent to the file tests of its files on the pool, so that each
// test opens its file by name inside it instead of handing the kernel the whole path again.
// The directory stays open for as long as a loan of it is held. Every loan holds a descriptor
// after the walk has left the directory, so the process lends only so many at once: many
// searches running together stay far inside the descriptor limit, and a directory that finds
// none free has its files opened by their full paths.
class DirectoryLoan {
public:
    static constexpr int kMostLent = 256;

    // Null when kMostLent loans are out.
    static std::shared_ptr<const DirectoryLoan>
    Lend(std::shared_ptr<const platform::DirectoryHandle> directory);

    ~DirectoryLoan();
    DirectoryLoan(const DirectoryLoan&) = delete;
    DirectoryLoan& operator=(const DirectoryLoan&) = delete;

    const platform::DirectoryHandle& Directory() const { return *m_directory; }

private:
    explicit DirectoryLoan(std::shared_ptr<const platform::DirectoryHandle> directory);

    std::shared_ptr<const platform::DirectoryHandle> m_directory;
};

} // namespace search
