#pragma once

#include "document/Doc.h"
#include "viewer/PageTable.h"
#include "viewer/PrintSettings.h"

#include <QFont>
#include <QPointer>

#include <optional>
#include <string>

class QFontMetrics;
class QPaintDevice;
class QPainter;

namespace viewer {

// The pages of one print job, drawn one at a time on the printer or on a preview: the job's
// lines cut into pages by the page table, in the screen font scaled to the printer, with the
// header and line numbers the print settings ask for. It draws in the printer's device pixels
// and takes every measure from the printer, never from the painter's device, so a preview that
// paints a page scaled onto the screen shows what prints.
class PrintPainter {
public:
    // What a job prints: lines first .. last of the document's buffer, the file the header
    // names, the settings, and the screen font that the printing font is scaled from (none:
    // the application's) with the screen's vertical resolution.
    struct Job {
        text::LineIndex first = 0;
        text::LineIndex last = -1;
        std::string fileName;
        PrintSettings settings;
        std::optional<QFont> screenFont;
        int screenDpiY = 96;
    };

    // Works out the pages on the printer, which must outlive the painter; the document must
    // hold a buffer.
    PrintPainter(document::CDoc& document, Job job, const QPaintDevice& printer);

    int PageCount() const { return m_pages.PageCount(); }
    // Page 1 .. page count: the header (when asked for and there is a file to name), then the
    // page's rows, each line's number before its first row, the text after the left margin and
    // the numbers. Nothing is drawn outside the printable area, nor once the document holds no
    // buffer.
    void PaintPage(QPainter& painter, int page) const;

    // A font sized in screen pixels is scaled by the printer's resolution over the screen's;
    // one sized in points gets the printer's pixels for its points, so that the preview,
    // painting in the printer's pixels on a screen, draws the letters the printer draws.
    static QFont PrintingFont(const std::optional<QFont>& screenFont, int screenDpiY,
        const QPaintDevice& printer);

private:
    int PaintHeader(QPainter& painter, int left, int page) const;
    int NumberWidth(const QFontMetrics& metrics) const;

    Job m_job;
    QPointer<document::CDoc> m_document; // the frame may destroy it while a preview is open
    const QPaintDevice& m_printer;
    QFont m_font;
    PageTable m_pages;
    int m_lineHeight = 1;
    int m_charWidth = 1;
    int m_ascent = 0;
    int m_numberWidth = 0; // the line numbers' column, 0 without numbers
};

} // namespace viewer
