#include "text/LineStream.h"

#include "platform/Hooks.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

constexpr char kEndOfFile = 26;

// A buffer in which a line of the longest length that loads, its line end and the next byte
// always fit, so that a full buffer without a line start holds a line too long.
std::size_t CapacityFor(std::size_t block, std::size_t maxLineLength)
{
    return std::max(block, 2 * (maxLineLength + 3));
}

} // namespace

LineStream::LineStream(int tabSize, std::size_t block, std::size_t maxLineLength,
                       bool noticesShown)
    : m_tabSize(tabSize),
      m_maxLineLength(maxLineLength),
      m_noticesShown(noticesShown),
      m_capacity(CapacityFor(block, maxLineLength)),
      m_data(new char[m_capacity])
{
}

void LineStream::Reset()
{
    m_dataOffset = 0;
    m_held = 0;
    m_cut = 0;
    m_piece.reset();
    m_ended = true;
    m_end = CTextBuf::LoadEnd::Complete;
    m_endOffset = 0;
    m_lineCount = 0;
    m_size = 0;
    m_pieceStart = 0;
    m_encoding = platform::TextEncoding::Bytes;
}

bool LineStream::Open(const std::string& path)
{
    Reset();
    if (!m_file.Open(path))
        return false;
    const std::size_t looked = std::min(m_capacity, platform::EncodingDetector::kLookedAt);
    return Start(m_file.ReadAt(0, m_data.get(), looked));
}

bool LineStream::OpenAt(int directoryFd, const char* name)
{
    Reset();
    if (!m_file.OpenAtUnsized(directoryFd, name))
        return false;
    const std::size_t looked = std::min(m_capacity, platform::EncodingDetector::kLookedAt);
    return Start(m_file.ReadStart(m_data.get(), looked));
}

// The start of the file (got bytes read into the buffer) tells text from binary and its
// encoding, before any of it is changed in place; the first block goes on after it.
bool LineStream::Start(std::size_t got)
{
    m_size = m_file.Size();
    m_fileEnd = m_size;
    const std::string_view start(m_data.get(), got);
    m_text = CTextBuf::IsTextStart(start);
    m_encoding = platform::EncodingDetector(m_encodingRules).Detect(start, got >= m_size).encoding;
    if (m_encoding.IsDecoded())
        return true;
    if (m_encoding == platform::TextEncoding::Utf8Mark && m_text)
        m_pieceStart = platform::ByteOrderMark(m_encoding).size();
    m_ended = false;
    m_held = got;
    ReadBlock();
    return true;
}

bool LineStream::NextLine(std::string_view& line)
{
    while (!m_ended) {
        if (m_piece->TakeLine(line)) {
            ++m_lineCount;
            return true;
        }
        if (const auto& stop = m_piece->FirstStop())
            return Stop(*stop);
        if (m_lastPiece)
            m_ended = true;
        else
            ReadBlock();
    }
    return false;
}

void LineStream::SkipBefore(std::size_t at)
{
    if (!m_ended)
        m_lineCount += m_piece->SkipLinesBefore(m_piece->Position() + at);
}

// Moves the bytes behind the last piece to the front, fills the buffer behind them from the
// file and cuts the next piece.
void LineStream::ReadBlock()
{
    const std::size_t kept = m_held - m_cut;
    std::memmove(m_data.get(), m_data.get() + m_cut, kept);
    m_dataOffset += m_cut;
    m_held = kept;
    while (m_held < m_capacity && m_dataOffset + m_held < m_fileEnd) {
        const std::uint64_t wanted =
            std::min<std::uint64_t>(m_capacity - m_held, m_fileEnd - m_dataOffset - m_held);
        const std::size_t got = m_file.ReadAt(m_dataOffset + m_held, m_data.get() + m_held,
                                              static_cast<std::size_t>(wanted));
        if (got == 0)
            m_fileEnd = m_dataOffset + m_held;
        m_held += got;
    }
    m_lastPiece = m_dataOffset + m_held >= m_fileEnd;
    if (m_lastPiece)
        m_file.Close();
    // Without a line start the buffer holds the start of one line longer than any that loads:
    // the piece over all of it stops there.
    m_cut = m_lastPiece ? m_held : LastLineStart();
    if (m_cut == 0)
        m_cut = m_held;
    const std::uint64_t seenSize = m_lastPiece ? m_cut : m_cut + 1;
    m_piece.emplace(m_data.get(), seenSize, std::min(m_pieceStart, m_cut), m_cut, m_tabSize,
                    m_maxLineLength);
    m_pieceStart = 0;
}

// The last place in the buffer where a line surely begins: after a line feed, after a 0x1A (it
// ended a line, or it stands at a line's start and ends the load before the place is reached),
// or after a carriage return when the next byte is in the buffer and no line feed. 0 for none.
std::size_t LineStream::LastLineStart() const
{
    for (std::size_t at = m_held; at > 0; --at) {
        const char before = m_data[at - 1];
        if (before == '\n' || before == kEndOfFile)
            return at;
        if (before == '\r' && at < m_held)
            return at; // a line feed at `at` would have been found first
    }
    return 0;
}

bool LineStream::Stop(const TextLoadPiece::Stop& stop)
{
    m_ended = true;
    m_file.Close();
    m_endOffset = m_dataOffset + stop.offset;
    if (stop.reason == TextLoadPiece::StopReason::LineTooLong) {
        m_end = CTextBuf::LoadEnd::LineTooLong;
        if (m_noticesShown)
            platform::ShowNotice(CTextBuf::kLongLineNotice);
    } else {
        m_end = CTextBuf::LoadEnd::EndMark;
    }
    return false;
}

} // namespace text
