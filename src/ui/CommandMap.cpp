/*
 * Keeps handlers and update functions in two separate hash maps keyed by command ID, so a command
 * may have either one without the other.
 */
#include "ui/CommandMap.h"

#include <utility>

namespace ui {

void CommandMap::On(int commandId, Handler handler)
{
    m_handlers[commandId] = std::move(handler);
}

void CommandMap::OnUpdate(int commandId, Update update)
{
    m_updates[commandId] = std::move(update);
}

const CommandMap::Handler* CommandMap::FindHandler(int commandId) const
{
    const auto found = m_handlers.find(commandId);
    // The pointer leads to the map's own entry, so a later On for the same ID changes what it
    // points to.
    return found == m_handlers.end() ? nullptr : &found->second;
}

const CommandMap::Update* CommandMap::FindUpdate(int commandId) const
{
    const auto found = m_updates.find(commandId);
    return found == m_updates.end() ? nullptr : &found->second;
}

} // namespace ui
