/*
 * Builds the column replace dialog and, when it is accepted, copies the widgets into plain members
 * that the getters return. The constructor only lays out and connects; all reading and checking
 * happens in accept(), which closes the dialog once every checked field has passed. The getters
 * therefore hold meaningful values only after exec() has returned Accepted.
 */
#include "document/ColumnDlg.h"

#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace document {

// The fields start as children of the dialog and move to their group box when its layout takes
// them. Qt's parent ownership deletes them all, so no destructor is needed.
CColumnDlg::CColumnDlg(QWidget* parent)
    : QDialog(parent), m_matchField(new QLineEdit(this)), m_replacementField(new QLineEdit(this)),
      m_startField(new QLineEdit("0", this)), m_endField(new QLineEdit("0", this)),
      m_columnField(new QLineEdit("0", this)),
      m_matchCaseBox(new QCheckBox(tr("Match &Case"), this)),
      m_wholeWordBox(new QCheckBox(tr("W&hole Word"), this)),
      m_regexBox(new QCheckBox(tr("&Regular Expression"), this))
{
    setWindowTitle(tr("Column Search/Replace"));
    for (QLineEdit* number : {m_startField, m_endField, m_columnField})
        number->setMaximumWidth(60);

    auto* selection = new QGroupBox(tr("Record Selection"), this);
    auto* selectionLayout = new QGridLayout(selection);
    // The grid has four columns; the text and its label span all of them, while the number and the
    // two checks share the row below.
    selectionLayout->addWidget(ui::FieldLabel(tr("Match &What"), m_matchField), 0, 0, 1, 4);
    selectionLayout->addWidget(m_matchField, 1, 0, 1, 4);
    selectionLayout->addWidget(ui::FieldLabel(tr("Starting &at"), m_columnField), 2, 0);
    selectionLayout->addWidget(m_columnField, 2, 1);
    selectionLayout->addWidget(m_matchCaseBox, 2, 2);
    selectionLayout->addWidget(m_wholeWordBox, 2, 3);
    selectionLayout->addWidget(m_regexBox, 3, 2, 1, 2);

    auto* columns = new QGroupBox(tr("Replace Columns"), this);
    auto* columnsLayout = new QGridLayout(columns);
    columnsLayout->addWidget(ui::FieldLabel(tr("&Start (thru)"), m_startField), 0, 0);
    columnsLayout->addWidget(m_startField, 0, 1);
    columnsLayout->addWidget(ui::FieldLabel(tr("&End"), m_endField), 0, 2);
    columnsLayout->addWidget(m_endField, 0, 3);
    columnsLayout->addWidget(ui::FieldLabel(tr("W&ith"), m_replacementField), 1, 0);
    columnsLayout->addWidget(m_replacementField, 1, 1, 1, 3);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* doIt = buttons->addButton(tr("&Do-It"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    doIt->setDefault(true);
    // accept() is virtual, so this connection reaches the override below even though it names the
    // base class.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(selection, 0, 0);
    layout->addWidget(columns, 1, 0);
    layout->addWidget(buttons, 0, 1, 2, 1, Qt::AlignTop);
    // The keys move through the fields as they read, then to the buttons.
    QWidget* order[] = {m_matchField, m_columnField, m_matchCaseBox, m_wholeWordBox, m_regexBox,
                        m_startField, m_endField, m_replacementField, buttons};
    // Each call links a widget to the one before it, hence the start at 1: nine entries make eight
    // links. A new field must be put in the array at its reading position.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_matchField->setFocus();
}

// The fields in the order of their exchange; the first refused keeps the dialog open.
void CColumnDlg::accept()
{
    // These members are overwritten before anything is checked, so a refused attempt leaves them
    // changed while the dialog stays open.
    m_matchCase = ui::ReadCheck(m_matchCaseBox);
    m_wholeWord = ui::ReadCheck(m_wholeWordBox);
    m_matchText = ui::ToCodePage(m_matchField->text());
    m_replacement = ui::ToCodePage(m_replacementField->text());
    // Must be read before the pattern exchange, which needs to know whether the text is a regular
    // expression.
    m_regex = m_regexBox->isChecked();
    // The chain stops at the first refusal, leaving later numbers unread. The limits differ: 4096
    // is within range for the starting column but not for the start or end of the replaced range.
    if (ui::ExchangePattern(m_matchField, m_matchText, m_regex)
        && ui::ExchangeUnsigned(m_startField, 0, kMaxRangeColumn, m_start)
        && ui::ExchangeUnsigned(m_endField, 0, kMaxRangeColumn, m_end)
        && ui::ExchangeUnsigned(m_columnField, 0, kMaxColumn, m_column))
        QDialog::accept();
}

} // namespace document
