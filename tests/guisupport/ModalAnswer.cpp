/*
 * Lets GUI tests deal with modal windows whose exec() blocks the calling code. Timers keep firing
 * in the modal's own event loop, and their handlers look up the active modal widget there.
 */
#include "guisupport/ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace guisupport {
namespace {

const QString kWaitingAnswer = QStringLiteral("guisupport.WaitingAnswer");

} // namespace

// Returns at once, so call it before the code that opens the modal.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs)
{
    auto timer = new QTimer(qApp);
    timer->setObjectName(kWaitingAnswer);
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped before answering: an answer that runs an event loop would otherwise be
            // called again.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        } else if (deadline->hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void DropWaitingAnswers()
{
    for (QTimer* timer : qApp->findChildren<QTimer*>(kWaitingAnswer, Qt::FindDirectChildrenOnly))
        delete timer;
}

ModalsClosed::ModalsClosed()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Modal widgets that are no QDialog are left open and uncounted.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++m_count;
            dialog->reject();
        }
    });
    m_timer.start(10);
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one already true succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace guisupport
