// The found-text mark of CFileView.
#include "viewer/FileView.h"

#include "platform/CodePage.h"
#include "text/TextBuf.h"
#include "ui/TextCodec.h"

#include <QFontMetrics>

namespace viewer {

bool CFileView::MarkText(std::string_view lineText, std::string_view text, text::LineIndex line,
    bool matchCase)
{
    if (m_markText)
        viewport()->update(MarkRect());
    m_markText.reset();
    m_markLine = 0;
    m_markStart = 0;
    m_markEnd = 0;
    if (text.empty())
        return false;
    std::string haystack(lineText);
    std::string needle(text);
    if (!matchCase) {
        // The text of a UTF-16 file is found with its Latin-1 letters folded too.
        const text::CTextBuf* buffer = GetTextBuf();
        const auto fold = buffer != nullptr && platform::IsUtf16(buffer->GetEncoding())
                              ? platform::UpperCaseLatinInPlace
                              : platform::UpperCaseInPlace;
        fold(haystack.data(), haystack.size());
        fold(needle.data(), needle.size());
    }
    m_markText = std::string(text);
    m_markLine = line;
    const std::size_t found = haystack.find(needle);
    if (found != std::string::npos) {
        m_markStart = TextWidth(lineText, found);
        m_markEnd = TextWidth(lineText, found + text.size());
        viewport()->update(MarkRect());
    }
    return true;
}

void CFileView::ClearMark()
{
    MarkText({}, {}, 0, false);
}

int CFileView::TextWidth(std::string_view line, std::size_t bytes) const
{
    const QFontMetrics metrics(m_screenFont, viewport());
    return metrics.horizontalAdvance(ui::DecodedLine(line.substr(0, bytes)));
}

} // namespace viewer
