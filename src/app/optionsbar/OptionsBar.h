#pragma once

#include <QToolBar>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace search {
struct CSearchCrit;
}

namespace session {
class SearchSession;
}

namespace app {

class FilterButton;

// The search criteria bar under the toolbar: the "Search Text", "Paths:" and "File Specs:"
// combo boxes (102, 103, 106), the check boxes "&Check Case" (104), "&Whole Words" (105),
// "&Deep Search" (107) and "&Regular Expression" (108), and the "Search ID" field (137). Each
// combo keeps an unsorted history, newest first; typing never adds to it by itself. While the
// search text is a regular expression that does not compile, its field says why in its tooltip
// (shown at once while the field has the focus) and in red.
//
// The bar is the editor of the session's criteria (Bind): what the user types or ticks goes
// into them at once, and criteria set elsewhere (a search shown, a folder dropped) show here.
class OptionsBar : public QToolBar {
    Q_OBJECT

public:
    explicit OptionsBar(QWidget* parent = nullptr);

    // Enter in any control of the bar; the frame treats it as its OK command.
    void SetEnterHandler(std::function<void()> enter) { m_enter = std::move(enter); }

    // From now on the bar edits the session's criteria and shows them; the session must
    // outlive the bar's controls.
    void Bind(session::SearchSession& session);

    // The control with the ID, or null.
    QComboBox* Combo(int controlId) const;
    QCheckBox* CheckBox(int controlId) const;
    // The ID of the combo box that holds the keyboard focus (in its edit field or itself); 0
    // when none does.
    int ComboWithFocus() const;
    QLabel* SearchId() const { return m_searchId; }
    // The Filters button under the file specifications (bound by the frame, which knows the
    // user's file types).
    FilterButton* Filters() const { return m_filters; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* AddCombo(int controlId, const QString& name, int visibleItems);
    QCheckBox* AddCheckBox(const QString& name, const QString& text);
    void TakeEdits();
    void ShowCriteria();
    void EditedCriteria(search::CSearchCrit& criteria) const;
    void ShowPatternError(const search::CSearchCrit& criteria);

    QComboBox* m_searchText;
    QComboBox* m_paths;
    QComboBox* m_fileSpecs;
    QCheckBox* m_checkCase;
    QCheckBox* m_wholeWords;
    QCheckBox* m_deepSearch;
    QCheckBox* m_regex;
    FilterButton* m_filters;
    QCheckBox* m_inside; // archives and documents
    QString m_patternError; // what the search text's field says of its pattern
    QLabel* m_searchId;
    std::function<void()> m_enter;
    session::SearchSession* m_session = nullptr;
    bool m_showing = false; // the controls are being set from the criteria
};

} // namespace app
