#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace guisupport {

// Arranges for the next modal dialog to be answered: once a modal widget is active, `answer`
// is called with it (it should accept, reject or click a button). Call it right before the code
// that opens the dialog; if no dialog appears within `timeoutMs`, nothing is done.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 5000);
// Drops every answer still waiting for its dialog. Run after each test, so that an answer a test
// left waiting (its dialog never came) cannot answer a later test's dialog with the earlier
// test's variables, long gone.
void DropWaitingAnswers();

// For code that should open no modal dialog: while the object lives, each one that opens is
// counted and closed (rejected), so that a mistake fails the test instead of hanging it.
class ModalsClosed {
public:
    ModalsClosed();
    int Count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

// Spins the event loop until `done` holds or `timeoutMs` passes; true when `done` held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace guisupport
