#pragma once

#include "text/StatusMeter.h"

#include <QStatusBar>

class QLabel;

namespace app {

// The main window's status bar: pane 0 stretches and carries command prompts, messages and the
// progress meter; pane 1 (indicator 3) shows the open file's position. While the meter runs,
// pane 0 is covered by a green bar of the meter's length and neither pane's text is drawn.
class CStsMtr : public QStatusBar, public text::StatusMeter {
    Q_OBJECT

public:
    explicit CStsMtr(QWidget* parent = nullptr);

    // 0 ends the meter; 1..100 is the share of pane 0 drawn green. Paints before returning.
    void SetMeter(int percent) override;
    int GetPercent() const { return m_percent; }

    // The rectangle of pane 0 or pane 1, in the bar's coordinates.
    QRect GetItemRect(int pane) const;
    // The rectangle the meter fills at the given value: pane 0 from one pixel inside its left
    // and top edges to one pixel inside its bottom, and the value's share of the width.
    static QRect MeterRect(const QRect& pane, int percent);

    void SetPositionText(const QString& text);
    // The open file's encoding, in the cell before the position's; empty hides the cell.
    void SetEncodingText(const QString& text);
    QString GetEncodingText() const;
    QString GetPositionText() const { return m_positionText; }
    // Pane 0's text: the prompt or message shown, or the idle text.
    QString GetPaneText() const;
    // The text pane 0 shows while no prompt stands there ("Ready" at first): the outcome of
    // the latest command that tells one.
    void SetIdleText(const QString& text);
    // Back to "Ready".
    void ResetIdleText();
    const QString& GetIdleText() const { return m_idleText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintPanes();
    void PaintMeter();

    int m_percent = 0;
    // The longest bar drawn since the meter started: a lower value repaints pane 0 without
    // erasing it, so the longer bar stays until the meter ends.
    int m_drawnPercent = 0;
    QLabel* m_encodingCell;
    QWidget* m_positionPane; // reserves pane 1's room; the bar draws its text
    QString m_positionText;
    QString m_idleText;
};

} // namespace app
