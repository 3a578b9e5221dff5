#include "text/TextLoadPiece.h"

#include "platform/ByteScan.h"
#include "text/TextBuf.h"

#include <algorithm>
#include <new>

namespace text {
namespace {

constexpr int kEndOfFile = 26;

} // namespace

TextLoadPiece::MeterBounds TextLoadPiece::MakeMeterBounds(std::uint64_t size)
{
    // The consumed share is offset * 100 / size, rounded down; it exceeds 10 k from the first
    // offset with offset * 100 >= (10 k + 1) * size.
    MeterBounds bounds{};
    for (int step = 0; step < kMeterSteps; ++step) {
        const std::uint64_t scaled = static_cast<std::uint64_t>(10 * step + 1) * size;
        bounds[step] = (scaled + 99) / 100;
    }
    return bounds;
}

TextLoadPiece::TextLoadPiece(char* data, std::uint64_t size, std::uint64_t begin,
                             std::uint64_t end, int tabSize, std::size_t maxLineLength)
    : m_data(data), m_size(size), m_begin(begin), m_end(end), m_tabSize(tabSize),
      m_maxLineLength(maxLineLength), m_pos(begin)
{
}

std::uint64_t TextLoadPiece::LineStartFrom(const char* data, std::uint64_t at,
                                           std::uint64_t limit)
{
    // The line ends are found in bulk; a CR LF's carriage return and a 0x1A start nothing.
    bool tab = false;
    bool control = false;
    for (std::uint64_t end = std::max<std::uint64_t>(at, 1) - 1; end + 1 < limit; ++end) {
        end = static_cast<std::uint64_t>(
            platform::FindLineEnd(data + end, data + limit - 1, tab, control) - data);
        if (end + 1 >= limit)
            break;
        if (data[end] == '\n' || (data[end] == '\r' && data[end + 1] != '\n'))
            return end + 1;
    }
    return limit;
}

void TextLoadPiece::Count(const MeterBounds& bounds)
{
    m_pos = m_begin;
    m_lineCount = 0;
    m_stop.reset();
    m_marks.clear();
    const auto passed = [&bounds](std::uint64_t offset) {
        return static_cast<int>(std::upper_bound(bounds.begin(), bounds.end(), offset) -
                                bounds.begin());
    };
    m_startSteps = passed(m_begin);
    int steps = m_startSteps;
    Line line;
    while (NextLine(line)) {
        ++m_lineCount;
        const int now = passed(m_pos);
        if (now != steps) {
            steps = now;
            m_marks.push_back({m_lineCount - 1, steps});
        }
    }
}

bool TextLoadPiece::Fill(std::string_view* slots)
{
    m_pos = m_begin;
    m_filled = 0;
    m_inPlaceBytes = 0;
    std::string_view text;
    try {
        for (; m_filled < m_lineCount && TakeLine(text); ++m_filled) {
            // An expanded line lies in the piece's reused copy: the store keeps it.
            if (text.data() == m_expanded.data()) {
                slots[m_filled] = m_copies.KeepCopy(text);
                continue;
            }
            slots[m_filled] = text;
            m_inPlaceBytes += text.size();
        }
    } catch (const std::bad_alloc&) {
        m_failedAt = m_lineBegin;
        return false;
    }
    return true;
}

bool TextLoadPiece::TakeLine(std::string_view& text)
{
    Line line;
    if (!NextLine(line))
        return false;
    m_lineBegin = line.begin;
    m_lineEnd = line.end;
    char* bytes = m_data + line.begin;
    const auto length = static_cast<std::size_t>(line.end - line.begin);
    if (m_tabSize > 0 && line.hasTab) {
        CTextBuf::ExpandTabs({bytes, length}, m_expanded, m_tabSize);
        text = m_expanded;
        return true;
    }
    if (m_tabSize > 0 && line.hasControl)
        platform::ControlBytesToSpaces(bytes, length);
    text = {bytes, length};
    return true;
}

std::int64_t TextLoadPiece::SkipLinesBefore(std::uint64_t offset)
{
    if (m_stop)
        return 0;
    const std::uint64_t end = std::clamp(offset, m_pos, m_end);
    const platform::PlainLines passed =
        platform::SkipPlainLines(m_data + m_pos, m_data + end, m_maxLineLength);
    m_pos = static_cast<std::uint64_t>(passed.resume - m_data);
    return static_cast<std::int64_t>(passed.count);
}

// TextLoader::ReadLine over the piece, with the whole file in the block.
bool TextLoadPiece::NextLine(Line& line)
{
    const std::uint64_t begin = m_pos;
    if (begin == m_end && m_end < m_size)
        return false; // the next piece goes on from here
    line = {begin, begin, false, false};
    // The bytes up to the line end are passed in bulk, noting whether a tab or another control
    // byte is among them.
    const std::uint64_t scanEnd = std::min(m_end, LineScanEnd(begin, m_maxLineLength));
    m_pos = static_cast<std::uint64_t>(
        platform::FindLineEnd(m_data + begin, m_data + scanEnd, line.hasTab, line.hasControl)
        - m_data);
    if (IsOverLong(m_pos - begin, m_maxLineLength))
        return StopAt(StopReason::LineTooLong, begin);
    const std::uint64_t end = m_pos;
    const int byte = m_pos < m_end ? static_cast<unsigned char>(m_data[m_pos++]) : kEndOfFile;
    // A 0x1A (or the file's end) at the start of a line ends the load; only a mark with more of
    // the file after it is a stop worth telling.
    if (byte == kEndOfFile && end == begin) {
        if (m_pos > end && m_pos < m_size)
            return StopAt(StopReason::EndMark, end);
        return false;
    }
    if (byte == '\r' && m_pos < m_end && m_data[m_pos] == '\n')
        ++m_pos;
    line.end = end;
    return true;
}

bool TextLoadPiece::StopAt(StopReason reason, std::uint64_t offset)
{
    m_stop = Stop{reason, offset};
    return false;
}

} // namespace text
