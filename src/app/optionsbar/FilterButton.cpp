/*
 * Builds a tool button whose menu edits part of a search session's criteria. Each edit follows one
 * path: copy the session's criteria, change the part concerned and hand the whole back with
 * SetCriteria(), so the rest of the criteria stays as it was. In the other direction the session's
 * criteriaChanged signal runs ShowFilters(), which sets the check marks, text and tooltip from the
 * criteria. Until Bind() supplies a session, the button shows the default filters.
 */
#include "app/optionsbar/FilterButton.h"

#include "app/optionsbar/FiltersDialog.h"
#include "search/FileTypes.h"
#include "search/FilterValues.h"
#include "session/SearchSession.h"
#include "ui/TextCodec.h"

#include <QMenu>

namespace app {

FilterButton::FilterButton(QWidget* parent)
    : QToolButton(parent), m_menu(new QMenu(this)), m_types(new QMenu(tr("File &Type"), m_menu))
{
    setObjectName(QStringLiteral("Filters"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    m_menu->setObjectName(QStringLiteral("FiltersMenu"));
    m_types->setObjectName(QStringLiteral("FileTypes"));
    AddToggle(QStringLiteral("ignoreFiles"),
              tr("&Ignore Files (.gitignore, .ignore, .trawlixignore)"),
              &search::FilterCrit::ignoreFiles);
    AddToggle(QStringLiteral("hidden"), tr("&Hidden Files and Folders"),
              &search::FilterCrit::hidden);
    AddToggle(QStringLiteral("followLinks"), tr("&Follow Links to Folders"),
              &search::FilterCrit::followLinks);
    AddToggle(QStringLiteral("skipBinary"), tr("Skip &Binary Files"),
              &search::FilterCrit::skipBinary);
    m_menu->addSeparator();
    m_menu->addMenu(m_types);
    // The type menu is filled anew at each opening, so a change in the user's own types shows
    // without any signal for it.
    connect(m_types, &QMenu::aboutToShow, this, &FilterButton::FillTypes);
    QAction* more = m_menu->addAction(tr("&More Filters..."));
    more->setObjectName(QStringLiteral("moreFilters"));
    connect(more, &QAction::triggered, this, &FilterButton::OpenMoreFilters);
    QAction* reset = m_menu->addAction(tr("&Reset Filters"));
    reset->setObjectName(QStringLiteral("resetFilters"));
    connect(reset, &QAction::triggered, this, [this] {
        search::CSearchCrit criteria = m_session->Criteria();
        criteria.m_filters = {};
        m_session->SetCriteria(criteria);
    });
    // Must follow the AddToggle() calls, because it looks up the four toggles by name and uses
    // them unchecked.
    ShowFilters();
}

// The flag is passed as a pointer to member, so one handler serves every toggle: with
// &FilterCrit::hidden, a click writes criteria.m_filters.hidden.
QAction* FilterButton::AddToggle(const QString& name, const QString& text,
                                 bool search::FilterCrit::*flag)
{
    QAction* toggle = m_menu->addAction(text);
    toggle->setObjectName(name);
    toggle->setCheckable(true);
    // triggered comes only from the user's choice, while toggled would also come from setChecked()
    // in ShowFilters() and write the criteria back during a refresh.
    connect(toggle, &QAction::triggered, this, [this, flag](bool on) {
        if (!m_session)
            return;
        search::CSearchCrit criteria = m_session->Criteria();
        criteria.m_filters.*flag = on;
        m_session->SetCriteria(criteria);
    });
    return toggle;
}

QAction* FilterButton::Toggle(const QString& name) const
{
    // Found by object name among the menu's children, so the result is null for a name that no
    // action bears.
    return m_menu->findChild<QAction*>(name);
}

void FilterButton::Bind(session::SearchSession& session, std::function<std::string()> ownTypes)
{
    m_session = &session;
    m_ownTypes = std::move(ownTypes);
    connect(&session, &session::SearchSession::criteriaChanged, this, &FilterButton::ShowFilters);
    // The signal tells only of later changes, so the criteria the session already holds are shown
    // here.
    ShowFilters();
}

// The types as the menu opens, the user's own among them: choosing one puts its
// specifications in the File Specs field.
void FilterButton::FillTypes()
{
    // The menu owns its actions, so clearing it also deletes those of the last opening, along with
    // their connections.
    m_types->clear();
    const std::vector<search::FileType> types =
        search::AllFileTypes(search::ParseFileTypes(m_ownTypes ? m_ownTypes() : std::string()));
    for (const search::FileType& type : types) {
        const QString specs = ui::FromFileName(type.specs);
        // QMenu sets what follows a tab in the shortcut column, so the specifications line up to
        // the right of the names.
        QAction* pick = m_types->addAction(
            QStringLiteral("%1\t%2").arg(QString::fromStdString(type.name), specs));
        pick->setObjectName(QString::fromStdString(type.name));
        // The specifications are captured by value, because the list of types is gone by the time
        // an action is chosen.
        connect(pick, &QAction::triggered, this, [this, specs = type.specs] {
            search::CSearchCrit criteria = m_session->Criteria();
            criteria.m_specs = specs;
            m_session->SetCriteria(criteria);
        });
    }
}

void FilterButton::ShowFilters()
{
    const search::FilterCrit filters = m_session ? m_session->Criteria().m_filters
                                                 : search::FilterCrit{};
    Toggle(QStringLiteral("ignoreFiles"))->setChecked(filters.ignoreFiles);
    Toggle(QStringLiteral("hidden"))->setChecked(filters.hidden);
    Toggle(QStringLiteral("followLinks"))->setChecked(filters.followLinks);
    Toggle(QStringLiteral("skipBinary"))->setChecked(filters.skipBinary);
    // An empty summary means that there is nothing to report; it decides both the asterisk and the
    // tooltip, so the two agree.
    const std::string summary = search::FilterSummary(filters);
    setText(summary.empty() ? tr("F&ilters") : tr("F&ilters*"));
    setToolTip(summary.empty() ? tr("No filters beyond the file specifications")
                               : tr("Filters: %1").arg(ui::DecodedLine(summary)));
}

void FilterButton::OpenMoreFilters()
{
    if (!m_session)
        return;
    FiltersDialog dialog(m_session->Criteria().m_filters, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The criteria are fetched again after the dialog closes, so that a change made to their other
    // parts while it was open is not undone.
    search::CSearchCrit criteria = m_session->Criteria();
    criteria.m_filters = dialog.Filters();
    m_session->SetCriteria(criteria);
}

} // namespace app
