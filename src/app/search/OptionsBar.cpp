/*
 * Builds a fixed toolbar with the search criteria and gives other code access to its controls by
 * ID. The constructor makes the combo boxes and check boxes through two helpers, which also route
 * their key presses to this object's event filter. There a plain Enter from any of them calls the
 * one handler set by SetEnterHandler, so the bar itself starts nothing.
 */
#include "app/search/OptionsBar.h"

#include "app/commands/ControlId.h"
#include "search/SearchCrit.h"
#include "ui/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace app {

OptionsBar::OptionsBar(QWidget* parent) : QToolBar(parent)
{
    SetControlId(this, ui::id::kOptionsBarWindow);
    setObjectName(QStringLiteral("OptionsBar"));
    setWindowTitle(QStringLiteral("Options Bar"));
    setMovable(false);
    setFloatable(false);
    // The View menu's Options Bar command shows and hides the bar; no context menu does.
    toggleViewAction()->setVisible(false);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);

    // The helpers create the controls without a parent; adding them to the grid below makes them
    // children of the panel, which then owns them.
    m_searchText = AddCombo(ui::id::kSearchText, 12);
    m_paths = AddCombo(ui::id::kPaths, 8);
    m_fileSpecs = AddCombo(ui::id::kFileSpecs, 5);
    m_checkCase = AddCheckBox(ui::id::kCheckCase, QStringLiteral("&Check Case"));
    m_wholeWords = AddCheckBox(ui::id::kWholeWords, QStringLiteral("&Whole Words"));
    m_deepSearch = AddCheckBox(ui::id::kDeepSearch, QStringLiteral("&Deep Search"));
    m_searchId = new QLabel(QStringLiteral("__"), panel);
    SetControlId(m_searchId, ui::id::kSearchId);
    // Room for five digits is reserved, so that the bar does not shift as shorter and longer IDs
    // are shown.
    m_searchId->setMinimumWidth(m_searchId->fontMetrics().horizontalAdvance(u'0') * 5);

    grid->addWidget(new QLabel(QStringLiteral("Search Text"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Paths:"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("File Specs:"), panel), 0, 2);
    grid->addWidget(m_searchText, 1, 0);
    grid->addWidget(m_paths, 1, 1);
    grid->addWidget(m_fileSpecs, 1, 2);
    grid->addWidget(m_checkCase, 0, 3);
    grid->addWidget(m_wholeWords, 0, 4);
    grid->addWidget(m_deepSearch, 1, 3);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(6);
    idRow->addWidget(new QLabel(QStringLiteral("Search ID"), panel));
    idRow->addWidget(m_searchId);
    idRow->addStretch();
    grid->addLayout(idRow, 1, 4);
    // The first three columns take extra width in the ratio 4:4:1; the check box columns have no
    // stretch.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 1);
    addWidget(panel);
}

QComboBox* OptionsBar::AddCombo(int controlId, int visibleItems)
{
    auto* combo = new QComboBox;
    SetControlId(combo, controlId);
    combo->setEditable(true);
    // Enter must not add the typed text to the history; whoever fills the list decides what goes
    // in and where.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt would otherwise refuse to add typed text that the list already holds, a rule that belongs
    // to the code that keeps the history.
    combo->setDuplicatesEnabled(true);
    // What is typed stays as typed: no completion from the history fills in the rest.
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(visibleItems);
    // The width comes from the minimum length set below, 8 or 16 characters, so a long history
    // entry cannot stretch the bar.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(controlId == ui::id::kFileSpecs ? 8 : 16);
    // The path list is searched whole, however long; the other fields hold 511 characters.
    if (controlId != ui::id::kPaths)
        combo->lineEdit()->setMaxLength(search::kMaxCriteriaLength);
    // The edit field passes its focus on to the combo box, so a user's keys arrive there.
    combo->installEventFilter(this);
    return combo;
}

QCheckBox* OptionsBar::AddCheckBox(int controlId, const QString& text)
{
    auto* box = new QCheckBox(text);
    SetControlId(box, controlId);
    box->installEventFilter(this);
    return box;
}

// The ID of a check box gives null here, as an unknown one does, so callers must test the result;
// CheckBox treats combo box IDs the same way.
QComboBox* OptionsBar::Combo(int controlId) const
{
    switch (controlId) {
    case ui::id::kSearchText: return m_searchText;
    case ui::id::kPaths: return m_paths;
    case ui::id::kFileSpecs: return m_fileSpecs;
    default: return nullptr;
    }
}

QCheckBox* OptionsBar::CheckBox(int controlId) const
{
    switch (controlId) {
    case ui::id::kCheckCase: return m_checkCase;
    case ui::id::kWholeWords: return m_wholeWords;
    case ui::id::kDeepSearch: return m_deepSearch;
    default: return nullptr;
    }
}

bool OptionsBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // Ctrl+Return is the search's key, not Enter's.
        const bool plain = !(keyEvent->modifiers() & Qt::ControlModifier);
        if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (m_enter)
                m_enter();
            // The key is consumed even when no handler is set, so the control never acts on it.
            // Ctrl+Return falls through to the base class and goes on its normal way.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace app
