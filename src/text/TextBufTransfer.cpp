// CTextBuf's line transfer: deleting lines, copying them out as text and pasting text in.
#include "text/TextBuf.h"

#include "platform/ByteScan.h"

#include <new>

namespace text {

bool CTextBuf::DeleteLines(LineIndex first, LineIndex last)
{
    if (first < 0 || last > m_lines.Count())
        return false;
    // Both ends count, so 3 to 5 erases three lines; a range with first past last succeeds and
    // erases nothing.
    return first > last || EraseLines(first, last - first + 1);
}

std::optional<std::string> CTextBuf::CopyLines(LineIndex first, LineIndex last) const
{
    // Unlike in DeleteLines, an empty range is refused here.
    if (first < 0 || first > last || last >= m_lines.Count())
        return std::nullopt;
    // Two extra bytes per line hold its CR LF: "ab" and "c" need 4 + 3 = 7. With that reserved up
    // front, the appends below never reallocate, so only the reserve needs the catch.
    std::size_t size = 0;
    for (LineIndex index = first; index <= last; ++index)
        size += m_lines[index].size() + 2;
    std::string text;
    try {
        text.reserve(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (LineIndex index = first; index <= last; ++index)
        text.append(m_lines[index]).append("\r\n");
    return text;
}

bool CTextBuf::PasteText(LineIndex after, std::string_view text)
{
    m_pasted.clear();
    // Offsets rather than views, since a later append may move the bytes of m_pasted.
    std::vector<std::size_t> ends; // where each line ends in m_pasted
    const auto take = [&](const char* begin, const char* end, bool hasControl) {
        const std::string_view line(begin, static_cast<std::size_t>(end - begin));
        if (m_tabSize > 0 && hasControl) {
            ExpandTabs(line, m_expanded, m_tabSize);
            m_pasted.append(m_expanded);
        } else {
            m_pasted.append(line);
        }
        ends.push_back(m_pasted.size());
    };
    const char* const end = text.data() + text.size();
    const char* lineBegin = text.data();
    bool hasControl = false;
    for (const char* at = lineBegin; (at = platform::FindControlByte(at, end)) != end;) {
        if (*at != '\r' && *at != '\n') {
            hasControl = true; // a tab or another control byte inside the line
            ++at;
            continue;
        }
        take(lineBegin, at, hasControl);
        // CR LF is one line end, so "a\r\nb" gives two lines, not three.
        at += at[0] == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1;
        lineBegin = at;
        hasControl = false;
    }
    // Only a last line without an end is left to take: "a\n" pastes one line, and empty text none.
    if (lineBegin != end)
        take(lineBegin, end, hasControl);

    std::vector<std::string_view> lines;
    lines.reserve(ends.size());
    std::size_t begin = 0;
    for (std::size_t lineEnd : ends) {
        lines.emplace_back(m_pasted.data() + begin, lineEnd - begin);
        begin = lineEnd;
    }
    const LineIndex count = m_lines.Count();
    // With three lines, after = 0 inserts at index 1; a negative or too large after appends at 3.
    InsertLines(after >= 0 && after < count ? after + 1 : count, lines);
    return true;
}

} // namespace text
