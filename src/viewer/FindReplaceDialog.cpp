/*
 * Builds the find-and-replace window and turns its buttons into a signal; the searching is left to
 * whoever receives it. The constructor lays out the widgets and wires them up, and a click emits
 * only which action was asked for. The receiver then reads the texts and boxes through the
 * getters, so they give the state at the time of the call, not a copy taken at the click.
 */
#include "viewer/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace viewer {

// The dialog must be created with new, since finishing it schedules its own deletion.
FindReplaceDialog::FindReplaceDialog(const QString& findText, const QString& replaceText,
    QWidget* parent)
    : QDialog(parent),
      m_findWhat(new QLineEdit(findText)),
      m_replaceWith(new QLineEdit(replaceText)),
      m_wholeWord(new QCheckBox(QStringLiteral("Match &whole word only"))),
      m_matchCase(new QCheckBox(QStringLiteral("Match &case"))),
      m_regex(new QCheckBox(QStringLiteral("Regular e&xpression"))),
      m_findNext(new QPushButton(QStringLiteral("&Find Next"))),
      m_replace(new QPushButton(QStringLiteral("&Replace"))),
      m_replaceAll(new QPushButton(QStringLiteral("Replace &All")))
{
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);
    setSizeGripEnabled(false);
    // The fields already hold their initial text, and setting the limit cuts it too: of 100
    // characters passed in, the first 79 stay.
    m_findWhat->setMaxLength(kMaxText);
    m_replaceWith->setMaxLength(kMaxText);
    m_findWhat->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    auto* fields = new QGridLayout;
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"));
    findLabel->setBuddy(m_findWhat);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"));
    replaceLabel->setBuddy(m_replaceWith);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_findWhat, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(m_replaceWith, 1, 1);
    fields->addWidget(m_wholeWord, 2, 0, 1, 2);
    fields->addWidget(m_matchCase, 3, 0, 1, 2);
    fields->addWidget(m_regex, 4, 0, 1, 2);
    fields->setRowStretch(4, 1);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll, cancel})
        buttons->addWidget(button);
    buttons->addStretch(1);

    // The widgets and both inner layouts have no parent until they are added below, which hands
    // them to the dialog to own.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // Taken once the layouts are filled, because the size hint comes from their contents.
    setFixedSize(sizeHint());

    m_findNext->setDefault(true);
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit requested(Request::FindNext); });
    connect(m_replace, &QPushButton::clicked, this, [this] { emit requested(Request::Replace); });
    connect(m_replaceAll, &QPushButton::clicked, this,
        [this] { emit requested(Request::ReplaceAll); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Deletion waits for the event loop, so a slot still running on this dialog can return first.
    // Pointers kept beyond that need a QPointer.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    connect(m_findWhat, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
    // The initial text was set before textChanged was connected, so the first state is worked out
    // here.
    UpdateButtons();
}

QString FindReplaceDialog::GetFindString() const
{
    return m_findWhat->text();
}

QString FindReplaceDialog::GetReplaceString() const
{
    return m_replaceWith->text();
}

bool FindReplaceDialog::MatchCase() const
{
    return m_matchCase->isChecked();
}

bool FindReplaceDialog::MatchWholeWord() const
{
    return m_wholeWord->isChecked();
}

QPushButton* FindReplaceDialog::Button(Request request) const
{
    switch (request) {
    case Request::FindNext:
        return m_findNext;
    case Request::Replace:
        return m_replace;
    case Request::ReplaceAll:
        return m_replaceAll;
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

void FindReplaceDialog::UpdateButtons()
{
    // Spaces count as text: a single blank enables the buttons.
    const bool any = !m_findWhat->text().isEmpty();
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll})
        button->setEnabled(any);
}

bool FindReplaceDialog::RegularExpression() const
{
    return m_regex->isChecked();
}

void FindReplaceDialog::SetRules(bool matchCase, bool wholeWord, bool regex)
{
    m_matchCase->setChecked(matchCase);
    m_wholeWord->setChecked(wholeWord);
    m_regex->setChecked(regex);
}

} // namespace viewer
