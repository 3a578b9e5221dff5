// Print, Print Preview and Print Selected Lines: the view's lines on paper, page by page as the
// page table cuts them, in the screen font scaled to the printer.
#include "viewer/FileView.h"

#include "ui/AppTitle.h"
#include "ui/TextCodec.h"
#include "viewer/PrintPreviewDlg.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <memory>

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
// print-selection flag is left as it is until the job, so that a print after Print Selected
// Lines prints the selection; the job and a cancelled dialog clear it.
void CFileView::OnPrintFile()
{
    if (IsWindowBusy() || GetTextBuf() == nullptr)
        return;
    PrintWithDialog(this);
    m_printSelection = false;
}

// The print dialog over the parent and, when it is accepted, the job. True when accepted.
bool CFileView::PrintWithDialog(QWidget* parent)
{
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, OnBeginPrinting(printer).pages.PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!PrintDocument(printer))
        QMessageBox::warning(parent, ui::kAppTitle, QStringLiteral("Could not start print job."));
    return true;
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

// The preview shows the job's pages; a job printed from it clears the print-selection flag, a
// preview closed without printing keeps it.
void CFileView::RunPrintPreview()
{
    const std::unique_ptr<viewer::CPrintPreviewDlg> preview = MakePrintPreview();
    m_previewDialog = preview.get();
    if (preview->exec() == QDialog::Accepted)
        m_printSelection = false;
    m_previewDialog = nullptr;
}

// The preview keeps the job's page table and draws a page with the printing's own painter
// when it shows it. Print... opens the print dialog over the preview; a cancelled dialog
// leaves the preview open, as it was.
std::unique_ptr<viewer::CPrintPreviewDlg> CFileView::MakePrintPreview()
{
    QPrinter& printer = Printer();
    auto job = std::make_shared<const PrintJob>(OnBeginPrinting(printer));
    auto preview = std::make_unique<viewer::CPrintPreviewDlg>(printer, job->pages.PageCount(),
        [this, job, &printer](QPainter& painter, int page) {
            OnPrint(painter, printer, *job, page);
        },
        this);
    viewer::CPrintPreviewDlg* dialog = preview.get();
    connect(dialog, &viewer::CPrintPreviewDlg::printRequested, this, [this, dialog] {
        if (PrintWithDialog(dialog))
            dialog->accept();
    });
    return preview;
}

// A font sized in screen pixels is scaled by the printer's resolution over the screen's; one
// sized in points gets the printer's pixels for its points here, so that the preview, painting
// in the printer's pixels on a screen, draws the letters the printer draws.
QFont CFileView::PrintingFont(const QPaintDevice& printer) const
{
    const QFont& screen = m_fontDescription ? *m_fontDescription : QApplication::font();
    QFont font(screen, &printer);
    if (screen.pixelSize() > 0)
        font.setPixelSize(std::max(1, screen.pixelSize() * printer.logicalDpiY() / logicalDpiY()));
    else
        font.setPixelSize(std::max(1,
            static_cast<int>(std::lround(screen.pointSizeF() * printer.logicalDpiY() / 72.0))));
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

CFileView::PrintJob CFileView::OnBeginPrinting(const QPaintDevice& printer) const
{
    const QFontMetrics metrics(PrintingFont(printer), &printer);
    PrintJob job;
    job.lineHeight = std::max(1, metrics.height());
    job.charWidth = std::max(1, metrics.averageCharWidth());
    job.ascent = metrics.ascent();
    job.numberWidth = m_printSettings.lineNumbers ? NumberWidth(metrics, job.charWidth) : 0;
    const int linesPerPage = viewer::PageTable::LinesPerPage(printer.height(), job.lineHeight);
    const auto [first, last] = PrintRange();
    job.pages.ComputePageBreaks(*GetTextBuf(), first, last, linesPerPage,
        static_cast<std::size_t>(std::max(0, m_printSettings.wrapColumn)));
    return job;
}

// The whole job on the device: the pages of the printer's page range (all when it names none).
// False when the device cannot be painted on.
bool CFileView::PrintDocument(QPrinter& printer)
{
    if (GetTextBuf() == nullptr)
        return false;
    const PrintJob job = OnBeginPrinting(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int pages = job.pages.PageCount();
    const int from = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages) : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        OnPrint(painter, printer, job, page);
    }
    painter.end();
    return true;
}

// One page of the job in the printer's pixels, on the printer or on a preview: the header
// (when asked for and there is a file to name), then the page's rows, each line's number before
// its first row, the text after the left margin and the numbers. Nothing is drawn outside the
// printable area.
void CFileView::OnPrint(QPainter& painter, const QPaintDevice& printer, const PrintJob& job,
    int page) const
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return;
    const QFont font = PrintingFont(printer);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setClipRect(QRect(0, 0, printer.width(), printer.height()), Qt::IntersectClip);

    const int left = viewer::MarginPixels(printer.logicalDpiX(), m_printSettings.leftMargin);
    int top = 0;
    if (m_printSettings.header)
        top += PrintHeader(painter, job, left, page);

    const std::vector<viewer::PageTable::Row> rows = job.pages.PageRows(*buffer, page);
    int y = top + job.ascent;
    for (const viewer::PageTable::Row& row : rows) {
        if (m_printSettings.lineNumbers && row.numbered)
            painter.drawText(left, y,
                QString::fromLatin1(viewer::LineNumberText(row.line).c_str()));
        const std::string_view line = *buffer->GetLinePos(row.line);
        std::string_view text = line.substr(row.offset, row.length);
        // Of an unwrapped wide line only what the page can show is decoded and laid out.
        if (text.size() > viewer::kWideLineBytes)
            text = text.substr(
                0, viewer::WideLineWindow(text, 0, job.charWidth, printer.width()).end);
        painter.drawText(left + job.numberWidth, y, ui::DecodedLine(text));
        y += job.lineHeight;
    }
}

// The number column: seven character widths ("%6d "), more for the job's numbers of seven
// digits or more, and never less than its last number takes in the font, digits often being
// wider than the average character of a proportional font.
int CFileView::NumberWidth(const QFontMetrics& metrics, int charWidth) const
{
    const std::string last = viewer::LineNumberText(PrintRange().second);
    const int columns = static_cast<int>(std::max<std::size_t>(7, last.size()));
    return std::max(columns * charWidth, metrics.horizontalAdvance(QString::fromLatin1(last)));
}

// The header line at the top left, cut where the page ends; nothing for the search list or a
// file that cannot be read. The height it took.
int CFileView::PrintHeader(QPainter& painter, const PrintJob& job, int left, int page) const
{
    if (QString::fromStdString(m_fileName).compare(kSearchListName, Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<std::tm> modified = ModifiedTime(m_fileName);
    if (!modified)
        return 0;
    painter.drawText(left, job.ascent,
        ui::DecodedLine(viewer::PageHeaderText(m_fileName, *modified, page)));
    return 2 * job.lineHeight;
}

} // namespace viewer
