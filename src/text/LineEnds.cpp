#include "text/LineEnds.h"

#include "platform/ByteScan.h"
#include "platform/FileReader.h"

#include <algorithm>
#include <array>

namespace text {
namespace {

constexpr std::size_t kBlock = 64 << 10;
constexpr unsigned kEndOfFile = 0x1A;

// Bytes a unit of the encoding takes: line ends are units of their own in every encoding (no
// byte of a legacy encoding's character is a CR or LF).
std::size_t UnitWidth(platform::TextEncoding encoding)
{
    switch (encoding.GetForm()) {
    case platform::TextEncoding::Form::Utf16:
        return 2;
    case platform::TextEncoding::Form::Utf32:
        return 4;
    default:
        return 1;
    }
}

// The file's text as units (bytes, or UTF-16 or UTF-32 units), read block by block from the
// start or from the end.
class Units {
public:
    Units(const platform::FileReader& file, platform::TextEncoding encoding)
        : m_file(file), m_width(UnitWidth(encoding)),
          m_bigEndian(platform::IsBigEndian(encoding)),
          m_first(platform::ByteOrderMark(encoding).size() / m_width),
          m_count(file.Size() / m_width)
    {
    }

    std::uint64_t First() const { return m_first; }
    std::uint64_t Count() const { return m_count; }

    // The index of the first CR or LF in [from, to), or to.
    std::uint64_t FindLineEnd(std::uint64_t from, std::uint64_t to)
    {
        if (m_width == 1)
            return FindLineEndByte(from, to);
        while (from < to && !IsLineEnd(At(from)))
            ++from;
        return from;
    }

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
        unsigned unit = 0;
        for (std::size_t i = 0; i < m_width; ++i)
            unit |= static_cast<unsigned>(bytes[i]) << (8 * (m_bigEndian ? m_width - 1 - i : i));
        return unit;
    }

private:
    static bool IsLineEnd(unsigned unit) { return unit == '\r' || unit == '\n'; }

    // Block by block, skipping to the control bytes: a long first line is passed at the speed
    // of the load.
    std::uint64_t FindLineEndByte(std::uint64_t from, std::uint64_t to)
    {
        while (from < to) {
            At(from);
            if (from >= m_blockStart + m_blockLength) // the file went away meanwhile
                return to;
            const char* const block = m_block.data();
            const char* const end =
                block + std::min<std::uint64_t>(m_blockLength, to - m_blockStart);
            for (const char* at = block + (from - m_blockStart);
                 (at = platform::FindControlByte(at, end)) != end; ++at)
                if (IsLineEnd(static_cast<unsigned char>(*at)))
                    return m_blockStart + static_cast<std::uint64_t>(at - block);
            from = m_blockStart + m_blockLength;
        }
        return to;
    }

    const platform::FileReader& m_file;
    std::size_t m_width;
    bool m_bigEndian;
    std::uint64_t m_first;
    std::uint64_t m_count;
    std::array<char, kBlock> m_block{};
    std::uint64_t m_blockStart = 0;
    std::size_t m_blockLength = 0;
};

} // namespace

LineEnds ReadLineEnds(const std::string& path, platform::TextEncoding encoding,
                      std::size_t longestLine)
{
    platform::FileReader file;
    if (!file.Open(path))
        return {};
    Units units(file, encoding);
    LineEnds ends;
    std::uint64_t last = units.Count();
    while (last > units.First() && units.At(last - 1) == kEndOfFile)
        --last;
    if (last == units.First())
        return ends;
    const unsigned lastUnit = units.At(last - 1);
    ends.afterLastLine = lastUnit == '\r' || lastUnit == '\n';
    const std::uint64_t searched =
        longestLine == 0 ? last : std::min<std::uint64_t>(last, units.First() + longestLine + 1);
    const std::uint64_t at = units.FindLineEnd(units.First(), searched);
    if (at == searched && searched < last)
        return ends; // the load stopped at the first line
    if (at < last && units.At(at) == '\n')
        ends.end = "\n";
    else if (at < last && (at + 1 == last || units.At(at + 1) != '\n'))
        ends.end = "\r";
    return ends;
}

} // namespace text
