/*
 * Collects pairs of old and new strings in the caller's table, together with the input and output
 * file names. Each pair typed passes through OnMore(), which adds it to the table and to the
 * visible list; accept() adds a pair still in the fields, takes the file names and asks before an
 * existing output is replaced. The translation itself is left to the caller, which can run the
 * same dialog again with its rows and paths intact.
 */
#include "document/TranslateDlg.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "ui/ChosenFileName.h"
#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace document {

// The table is kept by reference and filled while the dialog is open, so it must outlive the
// dialog. Cancel does not take back rows already added.
CTranslateDlg::CTranslateDlg(text::TranslationTable& table, QWidget* parent)
    : QDialog(parent), m_table(table), m_list(new QListWidget(this)),
      m_outputBrowse(new QPushButton(tr("Bro&wse"), this)),
      m_inputBrowse(new QPushButton(tr("&Browse"), this)),
      m_more(new QPushButton(tr("&More"), this)), m_doIt(new QPushButton(tr("&Do It"), this)),
      m_newField(new QLineEdit(this)), m_oldField(new QLineEdit(this)),
      m_inputField(new QLineEdit(this)), m_outputField(new QLineEdit(this))
{
    setWindowTitle(tr("String Translation"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    m_doIt->setDefault(true);
    // Push buttons in a dialog are auto-default, so one with the focus would take over the Enter
    // key. Turning that off leaves Enter to "Do It".
    for (QPushButton* button : {m_more, m_inputBrowse, m_outputBrowse, cancel})
        button->setAutoDefault(false);
    connect(m_more, &QPushButton::clicked, this, &CTranslateDlg::OnMore);
    connect(m_doIt, &QPushButton::clicked, this, &CTranslateDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTranslateDlg::reject);
    connect(m_inputBrowse, &QPushButton::clicked, this, &CTranslateDlg::OnBrowseInput);
    connect(m_outputBrowse, &QPushButton::clicked, this, &CTranslateDlg::OnBrowseOutput);

    auto* strings = new QGroupBox(tr("Strings"), this);
    auto* stringsLayout = new QGridLayout(strings);
    stringsLayout->addWidget(new QLabel(tr("{ control characters as [nnn] }"), strings), 0, 0, 1, 2);
    stringsLayout->addWidget(ui::FieldLabel(tr("&Old"), m_oldField), 1, 0);
    stringsLayout->addWidget(m_oldField, 1, 1);
    stringsLayout->addWidget(ui::FieldLabel(tr("&New"), m_newField), 2, 0);
    stringsLayout->addWidget(m_newField, 2, 1);

    auto* files = new QGroupBox(tr("Files"), this);
    auto* filesLayout = new QGridLayout(files);
    filesLayout->addWidget(ui::FieldLabel(tr("&In"), m_inputField), 0, 0);
    filesLayout->addWidget(m_inputField, 0, 1);
    filesLayout->addWidget(m_inputBrowse, 0, 2);
    filesLayout->addWidget(ui::FieldLabel(tr("O&ut"), m_outputField), 1, 0);
    filesLayout->addWidget(m_outputField, 1, 1);
    filesLayout->addWidget(m_outputBrowse, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_more);
    buttons->addWidget(m_doIt);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(ui::FieldLabel(tr("Translation &Table:"), m_list));
    tableColumn->addWidget(m_list);

    auto* layout = new QGridLayout(this);
    layout->addWidget(strings, 0, 0);
    layout->addWidget(files, 1, 0);
    // The empty third row takes the spare height, so the two groups stay compact while the table
    // beside them, spanning all three rows, grows.
    layout->setRowStretch(2, 1);
    layout->addLayout(tableColumn, 0, 1, 3, 1);
    layout->addLayout(buttons, 0, 2, 3, 1);
    // The keys move through the dialog as it reads: the strings, the files, then the table.
    QWidget* order[] = {m_oldField, m_newField, m_inputField, m_inputBrowse, m_outputField,
                        m_outputBrowse, m_list, m_more, m_doIt, cancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_oldField->setFocus();
}

// True only when a pair was added; accept() relies on this to stay open after a refused text. The
// button ignores the result.
bool CTranslateDlg::OnMore()
{
    std::string newBytes;
    std::string oldBytes;
    if (!ui::ExchangeText(m_newField, text::kMaxTranslationText, newBytes)
        || !ui::ExchangeText(m_oldField, text::kMaxTranslationText, oldBytes))
        return false;
    // The next pair (or the missing Old) is typed in Old.
    m_oldField->setFocus();
    if (oldBytes.empty())
        return false;
    // The table gets the bytes as typed, with any [nnn] still in it; the caller decodes a copy
    // before translating. The list shows the same pair as text, "a" and "b" as "a=b", and must
    // read the fields before they are cleared.
    m_table.push_back({std::move(oldBytes), std::move(newBytes)});
    m_list->addItem(m_oldField->text() + "=" + m_newField->text());
    m_oldField->clear();
    m_newField->clear();
    return true;
}

void CTranslateDlg::OnBrowseInput()
{
    Browse(m_inputField, tr("Select Input File"), false);
}

void CTranslateDlg::OnBrowseOutput()
{
    Browse(m_outputField, tr("Select Output File"), true);
}

// The input must exist; the output may be a new name, and naming an existing one is confirmed.
void CTranslateDlg::Browse(QLineEdit* field, const QString& title, bool output)
{
    QFileDialog dialog(this, title);
    dialog.setNameFilter(tr("all (*)"));
    dialog.setAcceptMode(output ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(output ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A cancelled file dialog leaves the field and any earlier confirmation as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    field->setText(ui::FromFileName(ui::ChosenFileName(dialog.selectedFiles().front())));
    // The name is remembered as the field shows it, because ConfirmWriteOver() compares it with
    // the field's text. Editing the path afterwards breaks the match, and the question is asked
    // again for an existing file.
    if (output)
        m_confirmedOutput = field->text();
}

// An output file that exists already is written over only when the user says so (the save
// dialog of Browse has asked for the name it gave). No is the default answer and keeps the
// dialog open as it stands. The input named as output is refused later, without a question.
bool CTranslateDlg::ConfirmWriteOver()
{
    // Three cases need no question: the name was confirmed in Browse, input and output are the
    // same file, or the output's type is Unknown, taken here as nothing to replace.
    if (m_outputField->text() == m_confirmedOutput || platform::SameFile(m_input, m_output)
        || platform::TypeOfPath(m_output, true) == platform::FileType::Unknown)
        return true;
    const QString question = tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(m_outputField->text());
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

void CTranslateDlg::accept()
{
    // A pair typed but not yet added still counts, so a single pair needs no "More". With Old
    // empty this step is skipped, and text in New alone is ignored. Once added, the fields are
    // cleared, so pressing "Do It" again after answering No does not add the pair twice.
    if (!m_oldField->text().isEmpty() && !OnMore())
        return;
    // Both names must be set before the question, which compares the two files and looks up the
    // output.
    m_input = ui::ToFileName(m_inputField->text());
    m_output = ui::ToFileName(m_outputField->text());
    if (!ConfirmWriteOver())
        return;
    QDialog::accept();
}

} // namespace document
