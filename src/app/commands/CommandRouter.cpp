#include "app/commands/CommandRouter.h"

#include "app/commands/CommandTable.h"
#include "app/commands/SymbolicIconEngine.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QWidget>

namespace app {
namespace {

// The first key of a command as the desktop writes it ("Ctrl+O"); empty when it has none.
QString KeyText(int commandId)
{
    // The first match wins, so table order decides which key is shown: kEditCopy has Ctrl+C before
    // Ctrl+Ins and shows Ctrl+C.
    for (const Accelerator& accelerator : Accelerators()) {
        if (accelerator.id == commandId)
            return QKeySequence(QString::fromLatin1(accelerator.key))
                .toString(QKeySequence::NativeText);
    }
    return {};
}

// A menu item shows its command's key after a tab, unless its text names one itself.
QString MenuText(const MenuItem& item)
{
    QString text = QString::fromLatin1(item.text);
    const QString key = KeyText(item.id);
    // "&Open..." gains a tab and Ctrl+O, while "Open in &Editor" already holds a tab and stays as
    // written. The part after the tab is display text and binds no key; InstallAccelerators does
    // that.
    if (!text.contains(u'\t') && !key.isEmpty())
        text += u'\t' + key;
    return text;
}

// The icon theme's icon where it has one, else the program's own (drawn in the palette's text
// colour when it is a symbolic one).
QIcon ToolbarIcon(const ToolbarSlot& slot)
{
    const QIcon own = SymbolicIconEngine::FromFile(QString::fromLatin1(slot.ownIcon));
    return slot.themeIcon ? QIcon::fromTheme(QString::fromLatin1(slot.themeIcon), own) : own;
}

} // namespace

CommandRouter::CommandRouter(QWidget* window) : m_window(window)
{
    CreateActions();
}

void CommandRouter::CreateActions()
{
    for (const CommandInfo& command : Commands()) {
        const QString strings = QString::fromLatin1(command.promptAndTip);
        const qsizetype lineBreak = strings.indexOf(u'\n');
        auto* action = new QAction(m_window);
        // Without a line break lineBreak is -1, and left(-1) returns the whole text, so the entry
        // is all prompt and no tip is set.
        action->setStatusTip(strings.left(lineBreak));
        if (lineBreak >= 0)
            action->setToolTip(strings.mid(lineBreak + 1));
        action->setCheckable(command.check);
        // Only toolbar buttons carry icons; a menu item shows its text and check mark alone.
        action->setIconVisibleInMenu(false);
        action->setData(command.id);
        // The connection ends with the window, not with the router, so the router must live as
        // long as the window can send signals.
        QObject::connect(action, &QAction::triggered, m_window,
            [this, commandId = command.id] { Execute(commandId); });
        m_actions.emplace(command.id, action);
    }
}

QAction* CommandRouter::Action(int commandId) const
{
    const auto found = m_actions.find(commandId);
    return found == m_actions.end() ? nullptr : found->second;
}

const ui::CommandMap::Handler* CommandRouter::FindHandler(int commandId) const
{
    for (const ui::CommandMap& map : m_maps) {
        if (const ui::CommandMap::Handler* handler = map.FindHandler(commandId))
            return handler;
    }
    return nullptr;
}

ui::CmdUI CommandRouter::QueryState(int commandId) const
{
    ui::CmdUI state;
    for (const ui::CommandMap& map : m_maps) {
        // State and handler may come from different targets: an update function in the View map
        // decides for a command that the Frame map handles.
        if (const ui::CommandMap::Update* update = map.FindUpdate(commandId)) {
            (*update)(state);
            return state;
        }
    }
    state.enabled = FindHandler(commandId) != nullptr;
    return state;
}

bool CommandRouter::Execute(int commandId)
{
    // Qt flips a checkable action before it emits triggered. This puts the mark back to the
    // targets' state, also when the command then does not run.
    UpdateAction(commandId);
    const ui::CommandMap::Handler* handler = FindHandler(commandId);
    if (!handler || !QueryState(commandId).enabled)
        return false;
    // The handler may be replaced while it runs (a target registering again), so it runs from a
    // copy.
    const ui::CommandMap::Handler run = *handler;
    run();
    UpdateAction(commandId);
    return true;
}

void CommandRouter::UpdateAction(int commandId)
{
    QAction* action = Action(commandId);
    if (!action)
        return;
    const ui::CmdUI state = QueryState(commandId);
    action->setEnabled(state.enabled);
    if (action->isCheckable())
        action->setChecked(state.checked);
}

void CommandRouter::UpdateMenu(const QMenu* menu)
{
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            UpdateAction(action->data().toInt());
    }
}

void CommandRouter::UpdateToolbar()
{
    for (int commandId : m_toolbarCommands)
        UpdateAction(commandId);
}

void CommandRouter::BuildMenuBar(QMenuBar* menuBar)
{
    for (const MenuInfo& info : Menus()) {
        QMenu* menu = menuBar->addMenu(QString::fromLatin1(info.title));
        for (const MenuItem& item : info.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            // A nonzero menu ID needs a row in Commands(), since Action returns null for an
            // unknown one.
            QAction* action = Action(item.id);
            action->setText(MenuText(item));
            menu->addAction(action);
        }
        QObject::connect(menu, &QMenu::aboutToShow, m_window, [this, menu] { UpdateMenu(menu); });
    }
}

// To be called once: a second run would add the key to the tips again and list the commands twice
// for UpdateToolbar.
void CommandRouter::BuildToolBar(QToolBar* toolBar)
{
    for (const ToolbarSlot& slot : ToolbarSlots()) {
        if (slot.id == 0) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = Action(slot.id);
        action->setIcon(ToolbarIcon(slot));
        // A button's tip names its key too, as "Open (Ctrl+O)".
        const QString key = KeyText(slot.id);
        if (!key.isEmpty() && !action->toolTip().isEmpty())
            action->setToolTip(action->toolTip() + QStringLiteral(" (") + key + u')');
        toolBar->addAction(action);
        m_toolbarCommands.push_back(slot.id);
    }
}

void CommandRouter::InstallAccelerators()
{
    for (const Accelerator& accelerator : Accelerators()) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accelerator.key)),
            m_window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        // The key calls Execute directly and not through the QAction, so an outdated disabled look
        // of a menu item does not block it.
        QObject::connect(shortcut, &QShortcut::activated, m_window,
            [this, commandId = accelerator.id] { Execute(commandId); });
    }
}

} // namespace app
