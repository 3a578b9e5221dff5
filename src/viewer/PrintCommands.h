#pragma once

#include "text/LineStore.h"

#include <QFont>

#include <memory>
#include <utility>

class QPaintDevice;
class QPrinter;
class QWidget;

namespace ui {
class CommandMap;
}

namespace viewer {

class CFileView;
class PrintPreviewDialog;
class PrintPainter;

// Print, Print Preview and Print Selected Lines of a file view: the view's lines on paper,
// each job drawn by a PrintPainter. The printer is the one Print Setup configures; without one
// the commands keep their own. Print opens the print dialog; Print Preview previews the whole
// file, Print Selected Lines the selected lines, and the preview's Print... goes to the print
// dialog and prints what it shows. None of them does anything while the main window is busy.
class PrintCommands {
public:
    explicit PrintCommands(CFileView& view);
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    // The commands and their enable rules (while the view has a buffer; Print Selected Lines
    // also needs a selection).
    void RegisterCommands(ui::CommandMap& map);

    // A printer as the program starts with it: high resolution, page margins the printer's or
    // at least 10 mm on each side.
    static std::unique_ptr<QPrinter> MakePrinter();
    void SetPrinter(QPrinter* printer);
    QPrinter& Printer();
    // Names the job after the viewed file (its PDF title, the printer's job name) and, while
    // the output file is not one the user chose, proposes "NAME.pdf" in the folder of the
    // last one, else the user's documents folder.
    void NameTheJob(QPrinter& printer);
    void OnPrintFile();
    void OnPrintPreviewFile();
    void OnPrintSelectedLines();
    // The job (the selection after Print Selected Lines, else every line) on the printer,
    // without a dialog: the printer's page range (all pages when it names none); false when
    // there is no buffer or the printer cannot be painted on.
    bool PrintDocument(QPrinter& printer);
    // The preview of the job on the printer, not yet shown, with its pages worked out; its
    // Print... is wired to the print dialog and closes it (accepted) once the job is printed.
    std::unique_ptr<PrintPreviewDialog> MakePrintPreview();
    bool GetPrintSelection() const { return m_printSelection; }
    // The open preview, or null.
    PrintPreviewDialog* GetPreviewDialog() const { return m_previewDialog; }
    // The view's screen font scaled to the printer's resolution (the application's font when
    // none was set), sized in the printer's pixels so that it draws the same on any device.
    QFont PrintingFont(const QPaintDevice& printer) const;

private:
    bool CanPrint() const;
    bool PrintWithDialog(QWidget* parent);
    void RunPrintPreview();
    std::pair<text::LineStore::Index, text::LineStore::Index> PrintRange() const;
    PrintPainter MakePainter(const QPaintDevice& printer) const;

    CFileView& m_view;
    QPrinter* m_printer = nullptr; // not owned
    std::unique_ptr<QPrinter> m_ownPrinter;
    QString m_proposedPdf; // the output file NameTheJob proposed last
    PrintPreviewDialog* m_previewDialog = nullptr;
    bool m_printSelection = false; // the job covers the selected lines only
};

} // namespace viewer
