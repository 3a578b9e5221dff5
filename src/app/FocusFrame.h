#pragma once

#include <QWidget>

namespace app {

// A frame in the palette's highlight colour round a pane while the keyboard focus is in it, so
// that a user sees which pane the keys go to. It lies over the pane's edge and lets the mouse
// through.
class FocusFrame : public QWidget {
    Q_OBJECT

public:
    explicit FocusFrame(QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FollowFocus(QWidget* now);

    QWidget* m_pane;
};

} // namespace app
