#pragma once

#include "text/TranslationTable.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace document {

// "String Translation": builds a translation table row by row (Old and New as typed, control
// characters as [nnn]; "More" adds the pair) and names the input and output files, each with a
// Browse button. "Do It" adds a pending pair first, asks before an existing output file is
// written over, then ends the dialog; Cancel drops the table. The dialog may be run again after
// a failed translation: it keeps its rows and fields. Every use of the command starts with
// empty fields and the command's empty table.
class CTranslateDlg : public QDialog {
    Q_OBJECT

public:
    // The table the rows are added to; it must outlive the dialog.
    CTranslateDlg(text::TranslationTable& table, QWidget* parent);

    // The paths when "Do It" was pressed, as file-name bytes.
    const std::string& InputPath() const { return m_input; }
    const std::string& OutputPath() const { return m_output; }

    // "More": adds the Old/New pair to the table and the list, then empties both fields. False,
    // adding nothing, when a field is too long (said) or Old is empty.
    bool OnMore();
    // The Browse buttons: a file dialog titled "Select Input File" / "Select Output File" puts
    // the chosen file's full path into the field.
    void OnBrowseInput();
    void OnBrowseOutput();

    QLineEdit* OldField() const { return m_oldField; }
    QLineEdit* NewField() const { return m_newField; }
    QLineEdit* InputField() const { return m_inputField; }
    QLineEdit* OutputField() const { return m_outputField; }
    QListWidget* TableList() const { return m_list; }
    QPushButton* MoreButton() const { return m_more; }
    QPushButton* DoItButton() const { return m_doIt; }
    QPushButton* InputBrowseButton() const { return m_inputBrowse; }
    QPushButton* OutputBrowseButton() const { return m_outputBrowse; }

    void accept() override;

private:
    void Browse(QLineEdit* field, const QString& title, bool output);
    bool ConfirmWriteOver();

    text::TranslationTable& m_table;
    std::string m_input;
    std::string m_output;
    QString m_confirmedOutput; // the output the save dialog of Browse asked about
    QListWidget* m_list;
    QPushButton* m_outputBrowse;
    QPushButton* m_inputBrowse;
    QPushButton* m_more;
    QPushButton* m_doIt;
    QLineEdit* m_newField;
    QLineEdit* m_oldField;
    QLineEdit* m_inputField;
    QLineEdit* m_outputField;
};

} // namespace document
