/*
 * Keeps a deque as a bounded stack: records join and leave at the back, and overflow leaves at the
 * front.
 */
#include "app/files/History.h"

namespace app {

void FileHistory::Append(CHistory record)
{
    m_records.push_back(std::move(record));
    while (m_records.size() > kMaxRecords)
        m_records.pop_front();
}

CHistory FileHistory::TakeNewest()
{
    CHistory newest = std::move(m_records.back());
    m_records.pop_back();
    return newest;
}

} // namespace app
