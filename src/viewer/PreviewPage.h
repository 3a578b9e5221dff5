#pragma once

#include <QPageLayout>
#include <QWidget>

#include <functional>

namespace viewer {

// One page of a print job on screen as on paper: the sheet in white, the page's printing at
// the printable area's place on it, at a scale (screen pixels per printer pixel). Nothing of
// the job is kept: the page is drawn by its painter each time the widget is painted, so only
// the page shown costs anything.
class PreviewPage : public QWidget {
    Q_OBJECT

public:
    // Draws page 1 .. page count of the job in the printer's device pixels, (0, 0) being the
    // printable area's top-left corner, as the printer is painted on.
    using PagePainter = std::function<void(QPainter& painter, int page)>;

    // The sheet and printable area of the printer's layout at its resolution (dots per inch).
    PreviewPage(const QPageLayout& layout, int resolution, PagePainter paintPage,
        QWidget* parent = nullptr);

    int Page() const { return m_page; }
    void SetPage(int page);
    double Scale() const { return m_scale; }
    // Resizes the widget to the sheet at this scale.
    void SetScale(double scale);
    // The sheet in printer pixels.
    QSize PaperSize() const { return m_paper.size(); }
    // The sheet and the page at the painter's origin, `scale` screen pixels per printer pixel.
    void PaintPaper(QPainter& painter, double scale) const;

    // The space around the sheet, in screen pixels.
    static constexpr int kBorder = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_paper;     // the whole sheet, in printer pixels
    QRect m_printable; // the printable area on it
    PagePainter m_paintPage;
    int m_page = 1;
    double m_scale = 1.0;
};

} // namespace viewer
