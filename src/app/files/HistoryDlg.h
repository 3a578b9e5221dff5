#pragma once

#include "app/files/History.h"

#include <QDialog>

class QListWidget;

namespace app {

// "History": the file history, oldest first, each line the path followed by the line index in
// square brackets, the newest selected. OK or a double-click chooses the selected record.
class CHistoryDlg : public QDialog {
    Q_OBJECT

public:
    // The history must outlive the dialog; the dialog only reads it.
    CHistoryDlg(const FileHistory& history, QWidget* parent = nullptr);

    // The record chosen by OK, or null (Cancel, or nothing selected).
    const CHistory* Chosen() const { return m_chosen; }

    QListWidget* List() const { return m_list; }

    void accept() override;

private:
    const FileHistory& m_history;
    const CHistory* m_chosen = nullptr;
    QListWidget* m_list;
};

} // namespace app
