#pragma once

#include <deque>
#include <string>

namespace app {

// One record of the file history: a file that was open, the first line the view showed
// (0-based) when it was left and the encoding chosen for it (empty: detected).
struct CHistory {
    std::string path;
    long line = 0;
    std::string encoding = {};
};

// The files left behind by openings, oldest first, newest last. At most kMaxRecords remain
// after each addition: the oldest go first.
class FileHistory {
public:
    static constexpr std::size_t kMaxRecords = 63;

    void Append(CHistory record);
    // Removes and returns the newest record; the history must not be empty.
    CHistory TakeNewest();

    bool IsEmpty() const { return m_records.empty(); }
    std::size_t Size() const { return m_records.size(); }
    const CHistory& operator[](std::size_t index) const { return m_records[index]; }
    const std::deque<CHistory>& Records() const { return m_records; }

private:
    std::deque<CHistory> m_records;
};

} // namespace app
