/*
 * Asks for one record length and hands it back through the member that also held the initial
 * value. The number is checked only when OK is pressed, and the dialog closes only if it passes.
 */
#include "document/LreclDlg.h"

#include "text/TextBuf.h"
#include "ui/DataExchange.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace document {

// The given length goes into both the member and the field, so Length() returns it unchanged if
// the dialog is cancelled.
CLreclDlg::CLreclDlg(int length, QWidget* parent)
    : QDialog(parent), m_length(length), m_lengthField(new QLineEdit(QString::number(length), this))
{
    setWindowTitle(tr("LRECL Parameters"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_lengthField->setMaximumWidth(80);

    auto* layout = new QGridLayout(this);
    layout->addWidget(
        new QLabel(tr("All Records will be Truncated\\\nPaded with spaces to the\nNew Record Length:"),
                   this),
        0, 0, 1, 2);
    layout->addWidget(ui::FieldLabel(tr("New Record\n&Length"), m_lengthField), 1, 0);
    layout->addWidget(m_lengthField, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1);
    m_lengthField->setFocus();
    // With the old number selected, the first digit typed replaces it.
    m_lengthField->selectAll();
}

void CLreclDlg::accept()
{
    // The upper limit comes from the text buffer, so dialog and buffer cannot drift apart.
    if (ui::ExchangeInt(m_lengthField, 1, static_cast<int>(text::CTextBuf::kMaxRecordLength), m_length))
        QDialog::accept();
}

} // namespace document
