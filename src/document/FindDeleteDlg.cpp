/*
 * Builds the dialog that selects records to delete and takes over its values when OK is pressed.
 * The widgets hold what the user is editing; accept() copies it into the members behind the
 * getters, and closes the dialog only if both the column and the pattern pass. Cancel copies
 * nothing.
 */
#include "document/FindDeleteDlg.h"

#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace document {

CFindDeleteDlg::CFindDeleteDlg(QWidget* parent)
    : QDialog(parent), m_matchField(new QLineEdit(this)), m_columnField(new QLineEdit("0", this)),
      m_matchCaseBox(new QCheckBox(tr("Match &Case"), this)),
      m_wholeWordBox(new QCheckBox(tr("W&hole Word"), this)),
      m_regexBox(new QCheckBox(tr("&Regular Expression"), this)),
      m_matches(new QRadioButton(tr("Delete &Matches"), this)),
      m_noMatches(new QRadioButton(tr("Delete &NoMatches"), this))
{
    setWindowTitle(tr("Find / Delete Records"));
    m_columnField->setMaximumWidth(60);
    // One option is checked from the start, so the exclusive pair always has an answer.
    m_matches->setChecked(true);

    auto* selection = new QGroupBox(tr("Record Selection"), this);
    auto* selectionLayout = new QGridLayout(selection);
    selectionLayout->addWidget(ui::FieldLabel(tr("Match &What"), m_matchField), 0, 0);
    selectionLayout->addWidget(m_matchField, 0, 1, 1, 3);
    selectionLayout->addWidget(ui::FieldLabel(tr("Starting &at"), m_columnField), 1, 0);
    selectionLayout->addWidget(m_columnField, 1, 1);
    selectionLayout->addWidget(m_matchCaseBox, 1, 2);
    selectionLayout->addWidget(m_wholeWordBox, 1, 3);
    selectionLayout->addWidget(m_regexBox, 2, 2, 1, 2);

    auto* option = new QGroupBox(tr("OnMatch Option"), this);
    auto* optionLayout = new QVBoxLayout(option);
    optionLayout->addWidget(m_matches);
    optionLayout->addWidget(m_noMatches);
    // The ids 0 and 1 agree with the values of m_action, though accept() asks the button itself
    // rather than the group.
    auto* actions = new QButtonGroup(this);
    actions->addButton(m_matches, 0);
    actions->addButton(m_noMatches, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Vertical, this);
    // The standard buttons bring their own captions; setting them here puts them under this
    // dialog's translations.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // The call is virtual and so runs the accept() below, not the base version directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(selection, 0, 0);
    layout->addWidget(option, 1, 0);
    layout->addWidget(buttons, 0, 1, 2, 1, Qt::AlignTop);
    m_matchField->setFocus();
}

void CFindDeleteDlg::accept()
{
    // The column comes first: if it is refused, the texts and choices keep the values they had
    // before this press.
    if (!ui::ExchangeUnsigned(m_columnField, 0, kMaxColumn, m_column))
        return;
    m_matchText = ui::ToCodePage(m_matchField->text());
    m_wholeWord = ui::ReadCheck(m_wholeWordBox);
    // DeleteMatches() tests for 0, so "Delete NoMatches" must stay the nonzero value.
    m_action = m_noMatches->isChecked() ? 1 : 0;
    m_matchCase = ui::ReadCheck(m_matchCaseBox);
    m_regex = m_regexBox->isChecked();
    // Text and regex flag are stored above because this check works on them. A refusal leaves them
    // stored but the dialog open.
    if (!ui::ExchangePattern(m_matchField, m_matchText, m_regex))
        return;
    QDialog::accept();
}

} // namespace document
