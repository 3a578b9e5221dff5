#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace viewer {

// The modeless find-and-replace dialog, with the texts, boxes and buttons of the desktop's
// common one: "Find what:", "Replace with:", "Match whole word only", "Match case", and
// "Find Next", "Replace", "Replace All", "Cancel". Its three action buttons are enabled while
// "Find what:" holds text, and each sends `requested`; Cancel, Escape or closing the window
// ends the dialog, which then deletes itself.
class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    enum class Request { FindNext, Replace, ReplaceAll };

    // The longest text either field takes.
    static constexpr int kMaxText = 79;

    FindReplaceDialog(const QString& findText, const QString& replaceText, QWidget* parent);

    QString GetFindString() const;
    QString GetReplaceString() const;
    bool MatchCase() const;
    bool MatchWholeWord() const;
    bool RegularExpression() const;
    void SetRules(bool matchCase, bool wholeWord, bool regex = false);
    QPushButton* Button(Request request) const;

signals:
    void requested(FindReplaceDialog::Request request);

private:
    void UpdateButtons();

    QLineEdit* m_findWhat;
    QLineEdit* m_replaceWith;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QCheckBox* m_regex;
    QPushButton* m_findNext;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
};

} // namespace viewer
