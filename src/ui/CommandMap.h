#pragma once

#include "ui/CmdUI.h"

#include <functional>
#include <unordered_map>

namespace ui {

// The commands that one command target (the view, the document, the frame or the application)
// handles: a handler per command ID and, where the command has an enable or check rule, an
// update function. A target fills its map once; the router (CommandRouter) asks the maps in
// routing order.
class CommandMap {
public:
    using Handler = std::function<void()>;
    using Update = std::function<void(CmdUI&)>;

    // Handles the command; a handler added again for the same ID replaces the first.
    void On(int commandId, Handler handler);
    // Gives the command its enable and check rule.
    void OnUpdate(int commandId, Update update);

    // Null when this target does not handle the command or has no rule for it.
    const Handler* FindHandler(int commandId) const;
    const Update* FindUpdate(int commandId) const;

private:
    std::unordered_map<int, Handler> m_handlers;
    std::unordered_map<int, Update> m_updates;
};

} // namespace ui
