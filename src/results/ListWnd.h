#pragma once

#include "search/FoundLines.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;

namespace results {

// One of the main window's two file lists (the directory pane and the search pane): a sorted
// list on light grey filling the pane. Its lines are file-name bytes, shown decoded; whatever
// order they are added in, they are kept sorted.
//
// A selection change (also by the arrow keys) and a double click are posted to the owner set
// with SetNotify, as Notify (notify ID, code): kSelChange or kDblClk. Without an owner nothing
// is sent.
class CListWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSelChange = 1;
    static constexpr int kDblClk = 2;

    explicit CListWnd(QWidget* parent = nullptr);

    void SetNotify(int notifyId, QObject* notify);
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
    // The line's bytes (on a matching line's row, its file's); empty outside the list.
    std::string GetText(int index) const;

    // The search pane: the found files, sorted, each followed (when lines are given, by the
    // files' index) by its matching lines as rows "LINE: text", their matches shaded, and a
    // row "N more" when there were more than it kept. A click on a file's fold marker, or Left
    // and Right on its row, folds and opens its lines.
    void ShowFoundFiles(const std::vector<std::string>& files,
                        const std::vector<search::FoundLines>* lines);
    bool IsFileRow(int index) const;
    bool IsMoreRow(int index) const;
    // The 0-based line of a matching line's row; -1 on any other row.
    std::int64_t GetLine(int index) const;
    // The file rows' bytes, in order.
    std::vector<std::string> GetFiles() const;
    bool IsFolded(int fileRow) const;
    // False for a row that is no file with lines.
    bool SetFolded(int fileRow, bool folded);
    // The width the horizontal scroll bar scrolls over, in pixels (0: no horizontal scrolling).
    void SetHorizontalExtent(int pixels);
    int GetHorizontalExtent() const { return m_horizontalExtent; }

signals:
    void Notify(int notifyId, int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PostNotify(int code);

    int m_notifyId = 0;
    QPointer<QObject> m_pNotify;
    QListWidget* m_list;
    int m_horizontalExtent = 0;
    bool m_changingSelection = false; // the program, not the user, changes the selection
};

} // namespace results
