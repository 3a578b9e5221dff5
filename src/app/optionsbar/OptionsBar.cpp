#include "app/optionsbar/OptionsBar.h"

#include "app/optionsbar/FilterButton.h"
#include "search/SearchCrit.h"
#include "search/SearchThd.h"
#include "session/SearchSession.h"
#include "ui/CommandIds.h"
#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

namespace app {

OptionsBar::OptionsBar(QWidget* parent) : QToolBar(parent)
{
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

    m_searchText = AddCombo(ui::id::kSearchText, QStringLiteral("SearchText"), 12);
    m_paths = AddCombo(ui::id::kPaths, QStringLiteral("Paths"), 8);
    m_fileSpecs = AddCombo(ui::id::kFileSpecs, QStringLiteral("FileSpecs"), 5);
    m_checkCase = AddCheckBox(QStringLiteral("CheckCase"), QStringLiteral("&Check Case"));
    m_wholeWords = AddCheckBox(QStringLiteral("WholeWords"), QStringLiteral("&Whole Words"));
    m_deepSearch = AddCheckBox(QStringLiteral("DeepSearch"), QStringLiteral("&Deep Search"));
    m_regex = AddCheckBox(QStringLiteral("Regex"), QStringLiteral("&Regular Expression"));
    m_filters = new FilterButton(panel);
    m_inside = AddCheckBox(QStringLiteral("InsideArchives"),
                           QStringLiteral("Inside &archives, documents"));
    m_inside->setToolTip(QStringLiteral(
        "Search inside archives and documents: members of archives and compressed files and the "
        "text of PDF and office documents are searched as files, shown as "
        "archive.zip{folder/member}"));
    m_searchId = new QLabel(QStringLiteral("__"), panel);
    m_searchId->setObjectName(QStringLiteral("SearchId"));
    m_searchId->setMinimumWidth(m_searchId->fontMetrics().horizontalAdvance(u'0') * 5);

    grid->addWidget(ui::FieldLabel(QStringLiteral("Search &Text"), m_searchText), 0, 0);
    grid->addWidget(ui::FieldLabel(QStringLiteral("&Paths:"), m_paths), 0, 1);
    grid->addWidget(ui::FieldLabel(QStringLiteral("Fi&le Specs:"), m_fileSpecs), 0, 2);
    grid->addWidget(m_searchText, 1, 0);
    grid->addWidget(m_paths, 1, 1);
    grid->addWidget(m_fileSpecs, 1, 2);
    grid->addWidget(m_checkCase, 0, 3);
    grid->addWidget(m_wholeWords, 0, 4);
    grid->addWidget(m_deepSearch, 1, 3);
    grid->addWidget(m_regex, 2, 3, 1, 2); // below the others: the bar must fit a small screen
    grid->addWidget(m_filters, 2, 2, Qt::AlignLeft);
    grid->addWidget(m_inside, 2, 0, 1, 2);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(6);
    idRow->addWidget(new QLabel(QStringLiteral("Search ID"), panel));
    idRow->addWidget(m_searchId);
    idRow->addStretch();
    grid->addLayout(idRow, 1, 4);
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 1);
    addWidget(panel);
}

QComboBox* OptionsBar::AddCombo(int controlId, const QString& name, int visibleItems)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setDuplicatesEnabled(true);
    // What is typed stays as typed: no completion from the history fills in the rest.
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(visibleItems);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Short at the least, so that the bar fits a small screen at a large scale; the fields grow
    // into the bar's width.
    combo->setMinimumContentsLength(controlId == ui::id::kFileSpecs ? 4 : 6);
    // The path list is searched whole, however long; the other fields hold 511 characters.
    if (controlId != ui::id::kPaths)
        combo->lineEdit()->setMaxLength(search::kMaxCriteriaLength);
    // The edit field passes its focus on to the combo box, so a user's keys arrive there.
    combo->installEventFilter(this);
    return combo;
}

QCheckBox* OptionsBar::AddCheckBox(const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->installEventFilter(this);
    return box;
}

void OptionsBar::Bind(session::SearchSession& session)
{
    m_session = &session;
    for (QComboBox* combo : {m_searchText, m_paths, m_fileSpecs})
        connect(combo, &QComboBox::editTextChanged, this, &OptionsBar::TakeEdits);
    for (QCheckBox* box : {m_checkCase, m_wholeWords, m_deepSearch, m_regex, m_inside})
        connect(box, &QCheckBox::toggled, this, &OptionsBar::TakeEdits);
    connect(&session, &session::SearchSession::criteriaChanged, this, &OptionsBar::ShowCriteria);
    ShowCriteria();
}

// The texts as the search takes them: the search text as bytes of the active code page, the
// paths and specifications as file-name bytes; the search text and specifications within
// search::kMaxCriteriaLength characters, the path list whole.
void OptionsBar::EditedCriteria(search::CSearchCrit& criteria) const
{
    criteria.m_text = ui::ToCodePage(m_searchText->currentText().left(search::kMaxCriteriaLength));
    criteria.m_paths = ui::ToFileName(m_paths->currentText());
    criteria.m_specs = ui::ToFileName(m_fileSpecs->currentText().left(search::kMaxCriteriaLength));
    criteria.m_matchCase = m_checkCase->isChecked();
    criteria.m_wholeWords = m_wholeWords->isChecked();
    criteria.m_deep = m_deepSearch->isChecked();
    criteria.m_regex = m_regex->isChecked();
    criteria.m_inArchives = criteria.m_inDocuments = m_inside->isChecked();
}

// Checked as the user types: a dialog would take the keyboard away from the field.
void OptionsBar::ShowPatternError(const search::CSearchCrit& criteria)
{
    search::RegexError error;
    const QString said = criteria.m_text.empty() || search::CheckCriteria(criteria, error)
        ? QString()
        : tr("The regular expression does not compile: %1")
              .arg(QString::fromStdString(search::DescribeRegexError(error)));
    if (said == m_patternError)
        return;
    m_patternError = said;
    m_searchText->setToolTip(said);
    m_searchText->lineEdit()->setStyleSheet(said.isEmpty() ? QString()
                                                           : QStringLiteral("color: #c00000;"));
    if (said.isEmpty())
        QToolTip::hideText();
    else if (m_searchText->hasFocus() || m_searchText->lineEdit()->hasFocus())
        QToolTip::showText(m_searchText->mapToGlobal(QPoint(0, m_searchText->height())), said,
                           m_searchText);
}

void OptionsBar::TakeEdits()
{
    if (m_showing)
        return;
    search::CSearchCrit criteria = m_session->Criteria();
    EditedCriteria(criteria);
    m_session->SetCriteria(criteria);
}

// A control is set only where it reads otherwise, so that the criteria keep their exact bytes
// and an edit in progress keeps its cursor.
void OptionsBar::ShowCriteria()
{
    const search::CSearchCrit& criteria = m_session->Criteria();
    search::CSearchCrit shown;
    EditedCriteria(shown);
    m_showing = true;
    if (shown.m_text != criteria.m_text)
        m_searchText->setEditText(ui::DecodedLine(criteria.m_text));
    if (shown.m_paths != criteria.m_paths)
        m_paths->setEditText(ui::FromFileName(criteria.m_paths));
    if (shown.m_specs != criteria.m_specs)
        m_fileSpecs->setEditText(ui::FromFileName(criteria.m_specs));
    m_checkCase->setChecked(criteria.m_matchCase);
    m_wholeWords->setChecked(criteria.m_wholeWords);
    m_deepSearch->setChecked(criteria.m_deep);
    m_regex->setChecked(criteria.m_regex);
    m_inside->setChecked(criteria.m_inArchives || criteria.m_inDocuments);
    m_showing = false;
    ShowPatternError(criteria);
}

QComboBox* OptionsBar::Combo(int controlId) const
{
    switch (controlId) {
    case ui::id::kSearchText: return m_searchText;
    case ui::id::kPaths: return m_paths;
    case ui::id::kFileSpecs: return m_fileSpecs;
    default: return nullptr;
    }
}

int OptionsBar::ComboWithFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (const int id : {ui::id::kSearchText, ui::id::kPaths, ui::id::kFileSpecs}) {
        const QComboBox* combo = Combo(id);
        if (focus && (focus == combo || combo->isAncestorOf(focus)))
            return id;
    }
    return 0;
}

QCheckBox* OptionsBar::CheckBox(int controlId) const
{
    switch (controlId) {
    case ui::id::kCheckCase: return m_checkCase;
    case ui::id::kWholeWords: return m_wholeWords;
    case ui::id::kDeepSearch: return m_deepSearch;
    case ui::id::kRegex: return m_regex;
    case ui::id::kInsideArchives: return m_inside;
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
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace app
