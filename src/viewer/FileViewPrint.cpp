// Print, Print Preview and Print Selected Lines: the view's lines on paper, page by page as the
// page table cuts them, in the screen font scaled to the printer.
#include "viewer/FileView.h"

#include "ui/TextCodec.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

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

void CFileView::SetPrinter(QPrinter* printer)
{
    m_printer = printer;
}

QPrinter& CFileView::Printer()
{
    if (m_printer)
        return *m_printer;
    if (!m_ownPrinter)
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_ownPrinter;
}

// Print: the print dialog, with the pages of the job as its page range, then the job. The
// print-selection flag is left as it is, so that a print after Print Selected Lines prints
// the selection; a cancelled dialog clears it.
void CFileView::OnPrintFile()
{
    if (IsWindowBusy() || GetTextBuf() == nullptr)
        return;
    QPrinter& printer = Printer();
    OnBeginPrinting(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_pageTable.PageCount());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_pageTable.Clear();
    if (!accepted) {
        m_printSelection = false;
        return;
    }
    if (!PrintDocument(printer))
        QMessageBox::warning(this, QStringLiteral("Trawlix32"),
            QStringLiteral("Could not start print job."));
    m_printSelection = false;
}

void CFileView::OnPrintPreviewFile()
{
    if (IsWindowBusy() || GetTextBuf() == nullptr)
        return;
    m_printSelection = false;
    RunPrintPreview();
}

void CFileView::OnPrintSelectedLines()
{
    if (IsWindowBusy() || GetTextBuf() == nullptr || !m_selection.IsMarked())
        return;
    m_printSelection = true;
    RunPrintPreview();
}

// The preview shows the job's pages; its Print button prints the same lines and closes it. A
// preview closed without printing keeps the print-selection flag.
void CFileView::RunPrintPreview()
{
    QPrintPreviewDialog preview(&Printer(), this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
        [this](QPrinter* printer) { PrintDocument(*printer); });
    m_previewDialog = &preview;
    if (preview.exec() == QDialog::Accepted)
        m_printSelection = false;
    m_previewDialog = nullptr;
}

QFont CFileView::PrintingFont(const QPaintDevice& printer) const
{
    if (!m_fontDescription)
        return QFont(QApplication::font(), &printer);
    QFont font(*m_fontDescription, &printer);
    const int screenHeight = m_fontDescription->pixelSize();
    if (screenHeight > 0)
        font.setPixelSize(std::max(1, screenHeight * printer.logicalDpiY() / logicalDpiY()));
    return font;
}

// The lines of the job: the selected ones (those within the file) or all of them.
std::pair<text::LineIndex, text::LineIndex> CFileView::PrintRange() const
{
    const text::CTextBuf* buffer = GetTextBuf();
    const text::LineIndex count = buffer ? buffer->GetLineCount() : 0;
    if (!m_printSelection)
        return {0, count - 1};
    return {std::max<text::LineIndex>(m_selection.Low(), 0),
        std::min(m_selection.High(), count - 1)};
}

void CFileView::OnBeginPrinting(QPaintDevice& printer)
{
    const QFontMetrics metrics(PrintingFont(printer), &printer);
    m_printLineHeight = std::max(1, metrics.height());
    m_printCharWidth = std::max(1, metrics.averageCharWidth());
    m_linesPerPage = viewer::PageTable::LinesPerPage(printer.height(), m_printLineHeight);
    const auto [first, last] = PrintRange();
    m_pageTable.ComputePageBreaks(*GetTextBuf(), first, last, m_linesPerPage,
        static_cast<std::size_t>(std::max(0, m_printSettings.wrapColumn)));
}

// The whole job on the device: the pages of the printer's page range (all when it names none).
// False when the device cannot be painted on.
bool CFileView::PrintDocument(QPrinter& printer)
{
    if (GetTextBuf() == nullptr)
        return false;
    OnBeginPrinting(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_pageTable.Clear();
        return false;
    }
    const int pages = m_pageTable.PageCount();
    const int from = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages) : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        OnPrint(painter, page);
    }
    painter.end();
    m_pageTable.Clear();
    return true;
}

// One page: the header (when asked for and there is a file to name), then the page's rows,
// each line's number before its first row, the text after the left margin and the numbers.
void CFileView::OnPrint(QPainter& painter, int page)
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return;
    QPaintDevice& device = *painter.device();
    const QFont font = PrintingFont(device);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, &device);
    const QRect page_area(0, 0, device.width(), device.height());
    painter.setClipRect(page_area);

    const int left = viewer::MarginPixels(device.logicalDpiX(), m_printSettings.leftMargin);
    int top = 0;
    if (m_printSettings.header)
        top += PrintHeader(painter, left, page);

    const std::vector<viewer::PageTable::Row> rows = m_pageTable.PageRows(*buffer, page);
    const int numberWidth = m_printSettings.lineNumbers ? NumberColumns() * m_printCharWidth : 0;
    int y = top + metrics.ascent();
    for (const viewer::PageTable::Row& row : rows) {
        if (m_printSettings.lineNumbers && row.numbered)
            painter.drawText(left, y,
                QString::fromLatin1(viewer::LineNumberText(row.line).c_str()));
        const std::string_view line = *buffer->GetLinePos(row.line);
        painter.drawText(left + numberWidth, y,
            ui::DecodedLine(line.substr(row.offset, row.length)));
        y += m_printLineHeight;
    }
}

// The number column: "%6d " for up to six digits, wider for the job's longer numbers.
int CFileView::NumberColumns() const
{
    const text::LineIndex last = PrintRange().second + 1;
    return static_cast<int>(std::max<std::size_t>(6, std::to_string(last).size())) + 1;
}

// The header line at the top left, cut where the page ends; nothing for the search list or a
// file that cannot be read. The height it took.
int CFileView::PrintHeader(QPainter& painter, int left, int page)
{
    if (QString::fromStdString(m_fileName).compare(kSearchListName, Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<std::tm> modified = ModifiedTime(m_fileName);
    if (!modified)
        return 0;
    const QFontMetrics metrics(painter.font(), painter.device());
    painter.drawText(left, metrics.ascent(),
        ui::DecodedLine(viewer::PageHeaderText(m_fileName, *modified, page)));
    return 2 * m_printLineHeight;
}

} // namespace viewer
