#pragma once

#include <QFont>
#include <QWidget>

namespace app {

// The floating ruler: a small window with a two-line scale of columns 1 to 80 in the viewer's
// font, to read column numbers off the text. It keeps the font it was opened with. Each digit
// of the scale stands where its column starts in that font, so that the tens line up with
// their columns in a proportional font too. The close box, Escape and a right-click on it
// close it; closing tells the main window (closed) and deletes the window.
class CRulerDlg : public QWidget {
    Q_OBJECT

public:
    CRulerDlg(const QFont& font, QWidget* parent);

    // The tens digits above every tenth column, and the units digit of every column.
    static const QString& TensLine();
    static const QString& UnitsLine();

    QSize sizeHint() const override;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
