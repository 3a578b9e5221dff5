#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace document {

// "Find / Delete Records": the text a record is tested for (may be empty), the column it must
// stand at (0 = anywhere, up to 4095), Match Case, Whole Word, and whether the lines that hold
// it or those that do not are deleted. Every use starts empty, at column 0, "Delete Matches".
class CFindDeleteDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kMaxColumn = 4095;

    explicit CFindDeleteDlg(QWidget* parent);

    // The values taken when OK was pressed.
    const std::string& MatchText() const { return m_matchText; }
    bool MatchCase() const { return m_matchCase; }
    unsigned StartingColumn() const { return m_column; }
    bool WholeWord() const { return m_wholeWord; }
    // The text is a regular expression (it compiled when OK was pressed).
    bool Regex() const { return m_regex; }
    // True for "Delete Matches": the lines that hold the text go.
    bool DeleteMatches() const { return m_action == 0; }

    QLineEdit* MatchField() const { return m_matchField; }
    QLineEdit* ColumnField() const { return m_columnField; }
    QCheckBox* MatchCaseBox() const { return m_matchCaseBox; }
    QCheckBox* WholeWordBox() const { return m_wholeWordBox; }
    QCheckBox* RegexBox() const { return m_regexBox; }
    QRadioButton* NoMatchesButton() const { return m_noMatches; }

    void accept() override;

private:
    std::string m_matchText;
    int m_wholeWord = 0;
    bool m_regex = false;
    int m_action = 0;
    unsigned m_column = 0;
    int m_matchCase = 0;
    QLineEdit* m_matchField;
    QLineEdit* m_columnField;
    QCheckBox* m_matchCaseBox;
    QCheckBox* m_wholeWordBox;
    QCheckBox* m_regexBox;
    QRadioButton* m_matches;
    QRadioButton* m_noMatches;
};

} // namespace document
