#pragma once

#include <QPointer>
#include <QWidget>

namespace results {

// A file pane of the main window that tells its owner when the user changes its selection or
// double-clicks a line: posted to the owner set with SetNotify, as Notify (notify ID, code),
// kSelChange or kDblClk. Without an owner nothing is sent.
class NotifyingPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSelChange = 1;
    static constexpr int kDblClk = 2;

    using QWidget::QWidget;

    void SetNotify(int notifyId, QObject* notify);

signals:
    void Notify(int notifyId, int code);

protected:
    void PostNotify(int code);

private:
    int m_notifyId = 0;
    QPointer<QObject> m_pNotify;
};

} // namespace results
