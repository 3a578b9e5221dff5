#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

namespace document {

// "Column Search/Replace": the record test (text, may be empty; the column it must stand at,
// 0 = anywhere, up to 4096; Match Case; Whole Word) and the columns to replace (start and end,
// 0 to 4095) with the replacement. Every use starts with empty texts, all numbers 0.
class CColumnDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kMaxRangeColumn = 4095;
    static constexpr unsigned kMaxColumn = 4096;

    explicit CColumnDlg(QWidget* parent);

    // The values taken when "Do-It" was pressed.
    bool MatchCase() const { return m_matchCase; }
    bool WholeWord() const { return m_wholeWord; }
    // The text is a regular expression (it compiled when OK was pressed).
    bool Regex() const { return m_regex; }
    const std::string& MatchText() const { return m_matchText; }
    const std::string& Replacement() const { return m_replacement; }
    unsigned StartColumn() const { return m_start; }
    unsigned EndColumn() const { return m_end; }
    unsigned StartingColumn() const { return m_column; }

    QLineEdit* MatchField() const { return m_matchField; }
    QLineEdit* ReplacementField() const { return m_replacementField; }
    QLineEdit* StartField() const { return m_startField; }
    QLineEdit* EndField() const { return m_endField; }
    QLineEdit* ColumnField() const { return m_columnField; }
    QCheckBox* MatchCaseBox() const { return m_matchCaseBox; }
    QCheckBox* WholeWordBox() const { return m_wholeWordBox; }
    QCheckBox* RegexBox() const { return m_regexBox; }

    void accept() override;

private:
    int m_matchCase = 0;
    int m_wholeWord = 0;
    bool m_regex = false;
    std::string m_matchText;
    std::string m_replacement;
    unsigned m_start = 0;
    unsigned m_end = 0;
    unsigned m_column = 0;
    QLineEdit* m_matchField;
    QLineEdit* m_replacementField;
    QLineEdit* m_startField;
    QLineEdit* m_endField;
    QLineEdit* m_columnField;
    QCheckBox* m_matchCaseBox;
    QCheckBox* m_wholeWordBox;
    QCheckBox* m_regexBox;
};

} // namespace document
