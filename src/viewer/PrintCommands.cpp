#include "viewer/PrintCommands.h"

#include "ui/AppTitle.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "ui/ShownPath.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"
#include "viewer/PrintPainter.h"
#include "viewer/PrintPreviewDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

namespace viewer {

PrintCommands::PrintCommands(CFileView& view) : m_view(view) {}

PrintCommands::~PrintCommands() = default;

void PrintCommands::RegisterCommands(ui::CommandMap& map)
{
    const auto whileItHasLines =
        [this](ui::CmdUI& ui) { ui.Enable(m_view.GetTextBuf() != nullptr); };
    map.On(ui::id::kFilePrint, [this] { OnPrintFile(); });
    map.OnUpdate(ui::id::kFilePrint, whileItHasLines);
    map.On(ui::id::kFilePrintPreview, [this] { OnPrintPreviewFile(); });
    map.OnUpdate(ui::id::kFilePrintPreview, whileItHasLines);
    map.On(ui::id::kPrintSelectedLines, [this] { OnPrintSelectedLines(); });
    map.OnUpdate(ui::id::kPrintSelectedLines, [this](ui::CmdUI& ui) {
        ui.Enable(m_view.GetTextBuf() != nullptr && m_view.GetSelection().IsMarked());
    });
}

void PrintCommands::SetPrinter(QPrinter* printer)
{
    m_printer = printer;
}

std::unique_ptr<QPrinter> PrintCommands::MakePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    constexpr qreal kLeastMargin = 10.0;
    const QMarginsF margins = printer->pageLayout().margins(QPageLayout::Millimeter);
    printer->setPageMargins(QMarginsF(std::max(margins.left(), kLeastMargin),
                                std::max(margins.top(), kLeastMargin),
                                std::max(margins.right(), kLeastMargin),
                                std::max(margins.bottom(), kLeastMargin)),
        QPageLayout::Millimeter);
    return printer;
}

QPrinter& PrintCommands::Printer()
{
    if (m_printer)
        return *m_printer;
    if (!m_ownPrinter)
        m_ownPrinter = MakePrinter();
    return *m_ownPrinter;
}

void PrintCommands::NameTheJob(QPrinter& printer)
{
    const QString name = ui::ListedFileName(m_view.GetFileName());
    printer.setDocName(name);
    printer.setCreator(ui::kAppTitle);
    // A printer to paper stays one: a file is proposed only where the output is a file.
    const QString chosen = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || (!chosen.isEmpty() && chosen != m_proposedPdf))
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !chosen.isEmpty() ? QFileInfo(chosen).path()
        : QFileInfo(documents).isDir()       ? documents
                                             : QDir::homePath();
    m_proposedPdf = QDir(folder).filePath(
        (name.isEmpty() ? QStringLiteral("print") : QFileInfo(name).completeBaseName())
        + QStringLiteral(".pdf"));
    printer.setOutputFileName(m_proposedPdf);
}

bool PrintCommands::CanPrint() const
{
    return !m_view.IsWindowBusy() && m_view.GetTextBuf() != nullptr;
}

// Print: the print dialog, with the pages of the job as its page range, then the job, of the
// whole file: the selection is printed only from the preview of Print Selected Lines.
void PrintCommands::OnPrintFile()
{
    if (!CanPrint())
        return;
    m_printSelection = false;
    PrintWithDialog(&m_view);
}

// The print dialog over the parent and, when it is accepted, the job. True when accepted. The
// dialog offers every page of this job, not the range the last job printed.
bool PrintCommands::PrintWithDialog(QWidget* parent)
{
    QPrinter& printer = Printer();
    NameTheJob(printer);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, MakePainter(printer).PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!PrintDocument(printer))
        QMessageBox::warning(parent, ui::kAppTitle, QStringLiteral("Could not start print job."));
    return true;
}

void PrintCommands::OnPrintPreviewFile()
{
    if (!CanPrint())
        return;
    m_printSelection = false;
    RunPrintPreview();
}

void PrintCommands::OnPrintSelectedLines()
{
    if (!CanPrint() || !m_view.GetSelection().IsMarked())
        return;
    m_printSelection = true;
    RunPrintPreview();
}

// The preview shows the job's pages; a job printed from it clears the print-selection flag, a
// preview closed without printing keeps it.
void PrintCommands::RunPrintPreview()
{
    const std::unique_ptr<PrintPreviewDialog> preview = MakePrintPreview();
    m_previewDialog = preview.get();
    if (preview->exec() == QDialog::Accepted)
        m_printSelection = false;
    m_previewDialog = nullptr;
}

// The preview keeps the job's painter and has it draw a page when it shows it. Print... opens
// the print dialog over the preview; a cancelled dialog leaves the preview open, as it was.
std::unique_ptr<PrintPreviewDialog> PrintCommands::MakePrintPreview()
{
    QPrinter& printer = Printer();
    auto painter = std::make_shared<const PrintPainter>(MakePainter(printer));
    auto preview = std::make_unique<PrintPreviewDialog>(printer, painter->PageCount(),
        [painter](QPainter& device, int page) { painter->PaintPage(device, page); }, &m_view);
    PrintPreviewDialog* dialog = preview.get();
    QObject::connect(dialog, &PrintPreviewDialog::printRequested, dialog, [this, dialog] {
        if (PrintWithDialog(dialog))
            dialog->accept();
    });
    return preview;
}

QFont PrintCommands::PrintingFont(const QPaintDevice& printer) const
{
    return PrintPainter::PrintingFont(m_view.GetFontDescription(), m_view.logicalDpiY(), printer);
}

// The lines of the job: the selected ones (those within the file) or all of them.
std::pair<text::LineStore::Index, text::LineStore::Index> PrintCommands::PrintRange() const
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    const text::LineIndex count = buffer ? buffer->GetLineCount() : 0;
    if (!m_printSelection)
        return {0, count - 1};
    const LineSelection& selection = m_view.GetSelection();
    return {std::max<text::LineIndex>(selection.Low(), 0), std::min(selection.High(), count - 1)};
}

PrintPainter PrintCommands::MakePainter(const QPaintDevice& printer) const
{
    const auto [first, last] = PrintRange();
    return PrintPainter(*m_view.GetDocument(),
        {first, last, m_view.GetFileName(), m_view.GetPrintSettings(), m_view.GetFontDescription(),
            m_view.logicalDpiY()},
        printer);
}

// The whole job on the device: the pages of the printer's page range (all when it names none).
bool PrintCommands::PrintDocument(QPrinter& printer)
{
    if (m_view.GetTextBuf() == nullptr)
        return false;
    const PrintPainter job = MakePainter(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int pages = job.PageCount();
    const int from = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages) : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        job.PaintPage(painter, page);
    }
    painter.end();
    return true;
}

} // namespace viewer
