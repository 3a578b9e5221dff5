#pragma once

#include "search/FilterCrit.h"

#include <QToolButton>

#include <functional>
#include <string>

class QAction;
class QMenu;

namespace session {
class SearchSession;
}

namespace app {

// The options bar's Filters button: its menu turns the filters of the edited criteria on and
// off (ignore files, hidden files, links to folders, binary files), picks a named file type
// for the file specifications, and opens More Filters for depth, size and date. The button
// reads "Filters*" while any filter differs from the default, its tooltip saying which.
class FilterButton : public QToolButton {
    Q_OBJECT

public:
    explicit FilterButton(QWidget* parent = nullptr);

    // From now on the button edits the session's criteria; the session must outlive it.
    // ownTypes gives the user's own file types as the settings keep them.
    void Bind(session::SearchSession& session, std::function<std::string()> ownTypes);

    // The menu's toggle of that name ("ignoreFiles", "hidden", "followLinks", "skipBinary").
    QAction* Toggle(const QString& name) const;

private:
    QAction* AddToggle(const QString& name, const QString& text, bool search::FilterCrit::*flag);
    void FillTypes();
    void ShowFilters();
    void OpenMoreFilters();

    session::SearchSession* m_session = nullptr;
    std::function<std::string()> m_ownTypes;
    QMenu* m_menu;
    QMenu* m_types;
};

} // namespace app
