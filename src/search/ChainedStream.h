#pragma once

#include "search/ByteStream.h"

namespace search {

// One stream read to its end, then another: the start of a member already read into memory,
// then the rest of it.
class ChainedStream : public ByteStream {
public:
    ChainedStream(ByteStream& first, ByteStream& second) : m_first(first), m_second(second) {}

    std::size_t Read(char* target, std::size_t length) override
    {
        if (!m_firstDone) {
            const std::size_t got = m_first.Read(target, length);
            if (got != 0)
                return got;
            m_firstDone = true;
        }
        return m_second.Read(target, length);
    }
    int Error() const override { return m_first.Error() != 0 ? m_first.Error() : m_second.Error(); }

private:
    ByteStream& m_first;
    ByteStream& m_second;
    bool m_firstDone = false;
};

} // namespace search
