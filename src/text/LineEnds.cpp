#include "text/LineEnds.h"

#include "platform/FileReader.h"

#include <array>

namespace text {
namespace {

constexpr std::size_t kBlock = 64 << 10;
constexpr unsigned kEndOfFile = 0x1A;

// The file's text as units (bytes, or UTF-16 units), read block by block from the start or
// from the end.
class Units {
public:
    Units(const platform::FileReader& file, platform::TextEncoding encoding)
        : m_file(file), m_width(platform::IsUtf16(encoding) ? 2 : 1),
          m_bigEndian(encoding == platform::TextEncoding::Utf16BigEndian),
          m_first(platform::ByteOrderMark(encoding).size() / m_width),
          m_count(file.Size() / m_width)
    {
    }

    std::uint64_t First() const { return m_first; }
    std::uint64_t Count() const { return m_count; }

    // The unit at the index (first <= index < count); 0 when the file went away meanwhile.
    unsigned At(std::uint64_t index)
    {
        const std::uint64_t offset = index * m_width;
        if (offset < m_blockStart || offset + m_width > m_blockStart + m_blockLength) {
            m_blockStart = offset - offset % kBlock;
            m_blockLength = m_file.ReadAt(m_blockStart, m_block.data(), kBlock);
            if (offset + m_width > m_blockStart + m_blockLength)
                return 0;
        }
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(m_block.data() + (offset - m_blockStart));
        if (m_width == 1)
            return bytes[0];
        return m_bigEndian ? (bytes[0] << 8U) | bytes[1] : bytes[0] | (bytes[1] << 8U);
    }

private:
    const platform::FileReader& m_file;
    std::size_t m_width;
    bool m_bigEndian;
    std::uint64_t m_first;
    std::uint64_t m_count;
    std::array<char, kBlock> m_block{};
    std::uint64_t m_blockStart = 0;
    std::size_t m_blockLength = 0;
};

bool IsLineEnd(unsigned unit)
{
    return unit == '\r' || unit == '\n';
}

} // namespace

LineEnds ReadLineEnds(const std::string& path, platform::TextEncoding encoding)
{
    platform::FileReader file;
    if (!file.Open(path))
        return {};
    Units units(file, encoding);
    LineEnds ends;
    std::uint64_t last = units.Count();
    while (last > units.First() && units.At(last - 1) == kEndOfFile)
        --last;
    ends.afterLastLine = last > units.First() && IsLineEnd(units.At(last - 1));
    for (std::uint64_t at = units.First(); at < last; ++at) {
        const unsigned unit = units.At(at);
        if (unit == '\n') {
            ends.end = "\n";
            break;
        }
        if (unit == '\r') {
            ends.end = at + 1 < last && units.At(at + 1) == '\n' ? "\r\n" : "\r";
            break;
        }
    }
    return ends;
}

} // namespace text
