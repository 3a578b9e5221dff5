#pragma once

#include "results/NotifyingPane.h"

#include <string>
#include <string_view>
#include <vector>

class QListWidget;

namespace results {

// The directory pane: a sorted list of file names filling the pane. Its lines are file-name
// bytes, shown decoded; whatever order they are added in, they are kept sorted. A selection
// change (also by the arrow keys) and a double click are posted to its owner (NotifyingPane).
class CListWnd : public NotifyingPane {
    Q_OBJECT

public:
    explicit CListWnd(QWidget* parent = nullptr);

    QListWidget* GetListBox() const { return m_list; }

    // The list box's operations, on bytes.
    void ResetContent();
    void AddString(std::string_view line);
    // Adds many lines at once, sorting once instead of per line.
    void AddStrings(const std::vector<std::string>& lines);
    int GetCount() const;
    // The selected line's index, or -1.
    int GetCurSel() const;
    // -1 clears the selection; notifies nothing.
    void SetCurSel(int index);
    // The line's bytes; empty outside the list.
    std::string GetText(int index) const;

private:
    QListWidget* m_list;
    bool m_changingSelection = false; // the program, not the user, changes the selection
};

} // namespace results
