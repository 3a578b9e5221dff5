/*
 * Lists the history's records in their own order, so that a row number is also the record's index,
 * and on OK or a double click keeps a pointer to the selected record. Cancelling leaves m_chosen
 * as it was.
 */
#include "app/files/HistoryDlg.h"

#include "ui/TextCodec.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>

namespace app {

CHistoryDlg::CHistoryDlg(const FileHistory& history, QWidget* parent)
    : QDialog(parent), m_history(history), m_list(new QListWidget(this))
{
    setWindowTitle(tr("History"));
    // The line that was at the top, counted from 1 as the status bar counts it.
    for (const CHistory& record : history.Records())
        m_list->addItem(ui::OneLineName(record.path) + u'[' + QString::number(record.line + 1)
                        + u']');
    // The newest record is last, so OK pressed at once takes the file left most recently.
    if (m_list->count() > 0)
        m_list->setCurrentRow(m_list->count() - 1);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CHistoryDlg::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CHistoryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CHistoryDlg::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(520, 300);
}

void CHistoryDlg::accept()
{
    // With an empty list the row is -1, and a current item can be deselected with Ctrl+click; in
    // both cases the dialog closes without setting m_chosen. Otherwise the pointer refers to the
    // record inside m_history and holds only while that record stays there.
    const int row = m_list->currentRow();
    if (row >= 0 && static_cast<std::size_t>(row) < m_history.Size()
        && m_list->currentItem()->isSelected())
        m_chosen = &m_history[static_cast<std::size_t>(row)];
    QDialog::accept();
}

} // namespace app
