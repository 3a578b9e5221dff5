#pragma once

#include "ui/CmdUI.h"
#include "ui/CommandMap.h"

#include <array>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace app {

// The command targets in routing order: a command goes to the first of them that handles it.
enum class Target { View, Document, Frame, App };

// Every command of the table as a QAction (text, prompt as status tip, tool tip, icon), the
// menus, the toolbar and the accelerator keys built from the table, and the routing of commands
// through the four targets' maps.
//
// A command's state comes from the first target (in routing order) with an update function for
// it; without one it is enabled when some target handles it, and disabled otherwise. The state
// is evaluated before a menu opens, before an accelerator runs (Execute) and whenever the owner
// calls UpdateToolbar; a disabled command never reaches its handler.
class CommandRouter {
public:
    // The actions and accelerators belong to the window (the main frame).
    explicit CommandRouter(QWidget* window);
    CommandRouter(const CommandRouter&) = delete;
    CommandRouter& operator=(const CommandRouter&) = delete;

    ui::CommandMap& Map(Target target) { return m_maps[static_cast<int>(target)]; }

    // The command's action, shared by its menu item and its toolbar button; null for an ID
    // that is no command of the table.
    QAction* Action(int commandId) const;

    ui::CmdUI QueryState(int commandId) const;
    // Whether some target has a handler for the command (else it stays disabled).
    bool Handles(int commandId) const { return FindHandler(commandId) != nullptr; }
    // Runs the command's handler when its state is enabled; false when it did not run.
    bool Execute(int commandId);

    void UpdateAction(int commandId);
    void UpdateToolbar();

    void BuildMenuBar(QMenuBar* menuBar);
    void BuildToolBar(QToolBar* toolBar);
    // One window-wide shortcut per entry of the accelerator table. A key whose command is
    // disabled does nothing; an editable field that uses the key itself (Ctrl+C in a combo box)
    // keeps it.
    void InstallAccelerators();

private:
    void CreateActions();
    void UpdateMenu(const QMenu* menu);
    const ui::CommandMap::Handler* FindHandler(int commandId) const;

    QWidget* m_window;
    std::array<ui::CommandMap, 4> m_maps;
    std::unordered_map<int, QAction*> m_actions; // owned by the window
    std::vector<int> m_toolbarCommands;
};

} // namespace app
