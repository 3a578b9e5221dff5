#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace app {

// A bevelled text cell: light grey, a raised bevel inset by a tenth of the smaller side, the
// text centred on one line. The main window uses one as the message pane (the current
// directory); a right-button click on it asks the owner for the Change Directory command.
class CStatWnd : public QWidget {
    Q_OBJECT

public:
    explicit CStatWnd(QWidget* parent = nullptr);

    // The owner receives `command` (Change Directory) when the right button is released.
    void SetOwner(int controlId, std::function<void(int command)> owner);
    int GetControlId() const { return m_controlId; }
    void SetText(const QString& text);
    QString GetText() const { return m_text; }

    // The bevel's rectangle for a cell of the given size: shrunk on every side by the smaller of
    // a tenth of the width and a tenth of the height (each truncated).
    static QRect BevelRect(const QRect& client);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_controlId = 0;
    std::function<void(int)> m_owner;
    QString m_text;
};

} // namespace app
