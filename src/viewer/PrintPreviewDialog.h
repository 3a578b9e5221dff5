#pragma once

#include "viewer/PreviewPage.h"

#include <QDialog>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace viewer {

// Print Preview: the pages of a job, one at a time, as the printer will print them, with a
// tool bar to print, to turn the pages (the page number shown and typed in a box) and to zoom
// (in, out, or the whole page fitted to the window). The pages are drawn when shown, never
// all beforehand, so it opens at once on a job of any length.
//
// Keys: Page Down / Page Up the next and previous page, Ctrl+Home / Ctrl+End the first and
// last, Ctrl++ / Ctrl+- zoom, Ctrl+0 fit, Ctrl+P print, Escape closes. The mouse wheel at
// the top or bottom of a page turns it; with Ctrl it zooms.
//
// Print... does not print itself: it sends `printRequested`, and whoever prints closes the
// preview (accept) once the job is done, or leaves it open when the user cancelled.
class PrintPreviewDialog : public QDialog {
    Q_OBJECT

public:
    enum class Command { Print, FirstPage, PreviousPage, NextPage, LastPage, ZoomIn, ZoomOut,
        FitPage, Close };

    // Zoom steps, in percent of the paper's real size on screen.
    static constexpr int kZoomSteps[] = {10, 25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

    // Pages 1 .. pageCount (at least 1) of the printer's paper, drawn by paintPage.
    PrintPreviewDialog(const QPrinter& printer, int pageCount, PreviewPage::PagePainter paintPage,
        QWidget* parent = nullptr);

    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_page->Page(); }
    // Shows a page; a number outside 1 .. page count shows the nearest page.
    void ShowPage(int page);
    // The zoom in percent of the real size, and whether the page is fitted to the window.
    int ZoomPercent() const { return m_zoomPercent; }
    bool IsFitting() const { return m_fitting; }
    void ZoomIn();
    void ZoomOut();
    void FitPage();

    QAction* Action(Command command) const;
    PreviewPage* PageWidget() const { return m_page; }

signals:
    void printRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeActions();
    QWidget* MakeToolBar();
    void SetZoom(int percent);
    void Fit();
    // Screen pixels per printer pixel at a zoom in percent.
    double ScaleOf(double percent) const;
    bool OnWheel(const QWheelEvent& event);
    void UpdateState();

    int m_pageCount;
    int m_resolution;
    PreviewPage* m_page;
    QScrollArea* m_scroll;
    QSpinBox* m_pageBox;
    QLabel* m_pageOf;
    QLabel* m_zoomLabel;
    std::vector<QAction*> m_actions; // by Command
    int m_zoomPercent = 100;
    bool m_fitting = true;
    int m_wheelRest = 0; // wheel movement at the page's end short of a whole notch
};

} // namespace viewer
