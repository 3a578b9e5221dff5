#pragma once

#include <functional>
#include <utility>

namespace ui {

// Holds the window busy for one command, however the command ends: sets the flag through
// `setBusy(true)` on entry and `setBusy(false)` on leaving. An empty `setBusy` does nothing.
class BusyScope {
public:
    explicit BusyScope(std::function<void(bool)> setBusy) : m_setBusy(std::move(setBusy))
    {
        if (m_setBusy)
            m_setBusy(true);
    }
    ~BusyScope()
    {
        if (m_setBusy)
            m_setBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::function<void(bool)> m_setBusy;
};

} // namespace ui
