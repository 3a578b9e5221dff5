#pragma once

#include "search/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace search {

// Bytes already in memory read as a stream (a PDF page's text).
class BytesStream : public ByteStream {
public:
    explicit BytesStream(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Read(char* target, std::size_t length) override
    {
        const std::size_t taken = std::min(length, m_bytes.size());
        std::memcpy(target, m_bytes.data(), taken);
        m_bytes.remove_prefix(taken);
        return taken;
    }
    int Error() const override { return 0; }

private:
    std::string_view m_bytes;
};

// Reads the stream to its end into bytes, unless it holds more than most bytes; false then or
// when it broke off.
inline bool ReadAll(ByteStream& stream, std::size_t most, std::string& bytes)
{
    constexpr std::size_t kPiece = 64 << 10;
    bytes.clear();
    while (true) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kPiece);
        const std::size_t got = stream.Read(bytes.data() + at, kPiece);
        bytes.resize(at + got);
        if (got == 0)
            return stream.Error() == 0;
        if (bytes.size() > most)
            return false;
    }
}

} // namespace search
