/*
 * Builds a menu of encodings in which each fixed entry carries its name as the action's data, and
 * the empty name stands for detection. Triggering an entry passes the name to the host's choose;
 * the menu keeps no choice of its own and asks the host for it each time it is about to show.
 */
#include "app/files/EncodingMenu.h"

#include "platform/Charset.h"

#include <QActionGroup>
#include <QInputDialog>

namespace app {
namespace {

const char* const kUnicodeNames[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"};

} // namespace

EncodingMenu::EncodingMenu(Host host, QWidget* parent)
    : QMenu(tr("&Encoding"), parent), m_host(std::move(host)), m_group(new QActionGroup(this))
{
    setObjectName(QStringLiteral("EncodingMenu"));
    AddChoice(tr("&Detect"), {});
    addSeparator();
    for (const char* name : kUnicodeNames)
        AddChoice(QString::fromLatin1(name), name);
    addSeparator();
    for (const std::string& name : platform::Charset::CommonNames())
        AddChoice(QString::fromStdString(name), name);
    addSeparator();
    QAction* other = addAction(tr("&Other..."));
    other->setObjectName(QStringLiteral("OtherEncoding"));
    connect(other, &QAction::triggered, this, [this] {
        // An empty result means the dialog was cancelled; passed on to choose, it would ask for
        // detection instead.
        const std::string name = AskForOther(parentWidget(), m_host.current());
        if (!name.empty())
            m_host.choose(name);
    });
    connect(this, &QMenu::aboutToShow, this, &EncodingMenu::CheckChosen);
}

void EncodingMenu::AddChoice(const QString& text, const std::string& name)
{
    QAction* action = addAction(text);
    action->setCheckable(true);
    action->setData(QString::fromStdString(name));
    m_group->addAction(action);
    // The name is captured by value, since the reference does not outlive the constructor's loops.
    connect(action, &QAction::triggered, this, [this, name] { m_host.choose(name); });
}

// Compares without regard to case, so a choice of "utf-8" checks "UTF-8". A choice made through
// the dialog that has no entry here leaves all of them unchecked. setChecked does not emit
// triggered, so nothing is chosen again.
void EncodingMenu::CheckChosen()
{
    const QString chosen = QString::fromStdString(m_host.chosen());
    for (QAction* action : m_group->actions())
        action->setChecked(action->data().toString().compare(chosen, Qt::CaseInsensitive) == 0);
}

std::string EncodingMenu::AskForOther(QWidget* parent, const std::string& current)
{
    QStringList names;
    for (const std::string& name : platform::Charset::AvailableNames())
        names << QString::fromStdString(name);
    // indexOf gives -1 for a name that is not in the list, and the dialog then starts at the first
    // one. The list is not editable, so the answer is one of the names.
    const auto at = names.indexOf(QString::fromStdString(current));
    bool ok = false;
    const QString name = QInputDialog::getItem(parent, tr("Encoding"), tr("Read the file in:"),
                                               names, at < 0 ? 0 : static_cast<int>(at), false, &ok);
    return ok ? name.toStdString() : std::string();
}

} // namespace app
