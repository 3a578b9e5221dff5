#include "viewer/PrintPainter.h"

#include "ui/TextCodec.h"
#include "viewer/ViewLayout.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

const QString kSearchListName = QStringLiteral("SrchList");

// The file's last change in local time, or none when the file cannot be read.
std::optional<std::tm> ModifiedTime(const std::string& fileName)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (fileName.empty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QDateTime modified = QFileInfo(file).lastModified().toLocalTime();
    std::tm when{};
    when.tm_year = modified.date().year() - 1900;
    when.tm_mon = modified.date().month() - 1;
    when.tm_mday = modified.date().day();
    when.tm_hour = modified.time().hour();
    when.tm_min = modified.time().minute();
    when.tm_sec = modified.time().second();
    return when;
}

} // namespace

PrintPainter::PrintPainter(document::CDoc& document, Job job, const QPaintDevice& printer)
    : m_job(std::move(job)), m_document(&document), m_printer(printer),
      m_font(PrintingFont(m_job.screenFont, m_job.screenDpiY, printer))
{
    const QFontMetrics metrics(m_font, &printer);
    m_lineHeight = std::max(1, metrics.height());
    m_charWidth = std::max(1, metrics.averageCharWidth());
    m_ascent = metrics.ascent();
    m_numberWidth = m_job.settings.lineNumbers ? NumberWidth(metrics) : 0;
    const int linesPerPage = PageTable::LinesPerPage(printer.height(), m_lineHeight);
    m_pages.ComputePageBreaks(*document.GetTextBuf(), m_job.first, m_job.last, linesPerPage,
        static_cast<std::size_t>(std::max(0, m_job.settings.wrapColumn)));
}

QFont PrintPainter::PrintingFont(const std::optional<QFont>& screenFont, int screenDpiY,
    const QPaintDevice& printer)
{
    const QFont& screen = screenFont ? *screenFont : QApplication::font();
    QFont font(screen, &printer);
    if (screen.pixelSize() > 0)
        font.setPixelSize(std::max(1, screen.pixelSize() * printer.logicalDpiY() / screenDpiY));
    else
        font.setPixelSize(std::max(1,
            static_cast<int>(std::lround(screen.pointSizeF() * printer.logicalDpiY() / 72.0))));
    return font;
}

void PrintPainter::PaintPage(QPainter& painter, int page) const
{
    const text::CTextBuf* buffer = m_document ? m_document->GetTextBuf() : nullptr;
    if (buffer == nullptr)
        return;
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    painter.setClipRect(QRect(0, 0, m_printer.width(), m_printer.height()), Qt::IntersectClip);

    const int left = MarginPixels(m_printer.logicalDpiX(), m_job.settings.leftMargin);
    int top = 0;
    if (m_job.settings.header)
        top += PaintHeader(painter, left, page);

    const std::vector<PageTable::Row> rows = m_pages.PageRows(*buffer, page);
    int y = top + m_ascent;
    for (const PageTable::Row& row : rows) {
        if (m_job.settings.lineNumbers && row.numbered)
            painter.drawText(left, y, QString::fromLatin1(LineNumberText(row.line).c_str()));
        const std::string_view line = *buffer->GetLinePos(row.line);
        std::string_view text = line.substr(row.offset, row.length);
        // Of an unwrapped wide line only what the page can show is decoded and laid out.
        if (text.size() > kWideLineBytes)
            text = text.substr(0, WideLineWindow(text, 0, m_charWidth, m_printer.width()).end);
        painter.drawText(left + m_numberWidth, y, ui::DecodedLine(text));
        y += m_lineHeight;
    }
}

// The number column: seven character widths ("%6d "), more for the job's numbers of seven
// digits or more, and never less than its last number takes in the font, digits often being
// wider than the average character of a proportional font.
int PrintPainter::NumberWidth(const QFontMetrics& metrics) const
{
    const std::string last = LineNumberText(m_job.last);
    const int columns = static_cast<int>(std::max<std::size_t>(7, last.size()));
    return std::max(columns * m_charWidth, metrics.horizontalAdvance(QString::fromLatin1(last)));
}

// The header line at the top left, cut where the page ends; nothing for the search list or a
// file that cannot be read. The height it took.
int PrintPainter::PaintHeader(QPainter& painter, int left, int page) const
{
    const std::string& fileName = m_job.fileName;
    if (QString::fromStdString(fileName).compare(kSearchListName, Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<std::tm> modified = ModifiedTime(fileName);
    if (!modified)
        return 0;
    painter.drawText(left, m_ascent, ui::DecodedLine(PageHeaderText(fileName, *modified, page)));
    return 2 * m_lineHeight;
}

} // namespace viewer
