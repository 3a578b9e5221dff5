#pragma once

#include <QEvent>

namespace session {

// Posted to the search session by a search thread when its walk has ended, with the index the
// search was started with (its criteria's m_index); the session shows that search.
class SearchDoneEvent : public QEvent {
public:
    explicit SearchDoneEvent(int index) : QEvent(EventType()), m_index(index) {}

    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    int Index() const { return m_index; }

private:
    int m_index;
};

} // namespace session
