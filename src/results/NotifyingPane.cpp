/*
 * Posts notifications through the event loop, with the ID read when posting, so a pane destroyed
 * before delivery sends nothing.
 */
#include "results/NotifyingPane.h"

namespace results {

void NotifyingPane::SetNotify(int notifyId, QObject* notify)
{
    m_notifyId = notifyId;
    m_pNotify = notify;
}

void NotifyingPane::PostNotify(int code)
{
    if (m_notifyId == 0 || !m_pNotify)
        return;
    const int notifyId = m_notifyId;
    QMetaObject::invokeMethod(
        this, [this, notifyId, code] { emit Notify(notifyId, code); }, Qt::QueuedConnection);
}

} // namespace results
