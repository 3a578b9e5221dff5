/*
 * Lays out the Display page and moves its settings between public members and controls. ToControls
 * fills the controls from the members; FromControls checks the fields one after another and stops
 * at the first refused one, with the editor command last. The owner sets the members before
 * ToControls and reads them after FromControls has returned true.
 */
#include "app/config/Display.h"

#include "platform/CommandWords.h"
#include "search/SearchThd.h"
#include "text/TextBuf.h"
#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

namespace app {

CDisplay::CDisplay(QWidget* parent)
    : QWidget(parent), m_tabSizeField(new QLineEdit(this)),
      m_lineNumbersBox(new QCheckBox(tr("&Line numbers"), this)),
      m_autoloadBox(new QCheckBox(tr("&Autoload File"), this)),
      m_threadsField(new QLineEdit(this)), m_longestLineField(new QLineEdit(this)),
      m_editorCommandField(new QLineEdit(this)),
      m_openAtFirstMatchBox(new QCheckBox(tr("Open found files at the first &match"), this))
{
    ui::FitFieldToDigits(m_tabSizeField, 6);
    ui::FitFieldToDigits(m_threadsField, 6);
    ui::FitFieldToDigits(m_longestLineField, 10);
    ui::FitFieldToDigits(m_editorCommandField, 40);
    // The placeholder is an example shown while the field is empty, not a default:
    // ReadEditorCommand refuses an empty field.
    m_editorCommandField->setPlaceholderText(QStringLiteral("xdg-open %f"));
    m_editorCommandField->setToolTip(
        tr("The program Open in Editor starts, with its arguments: %f stands for the file, %l for "
           "the line, %% for a percent sign. Quotes and backslashes group words as in a shell; "
           "no shell runs it."));
    // The boxes carry their text on the left.
    m_lineNumbersBox->setLayoutDirection(Qt::RightToLeft);
    m_lineNumbersBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_autoloadBox->setLayoutDirection(Qt::RightToLeft);
    m_autoloadBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal widths put the two check marks under each other.
    const int boxWidth = std::max(m_lineNumbersBox->sizeHint().width(),
                                  m_autoloadBox->sizeHint().width());
    m_lineNumbersBox->setFixedWidth(boxWidth);
    m_autoloadBox->setFixedWidth(boxWidth);

    auto* layout = new QFormLayout(this);
    // Keeps the fields at their own widths instead of stretching them across the sheet.
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addRow(tr("&Tab Size"), m_tabSizeField);
    layout->addRow(m_lineNumbersBox);
    layout->addRow(m_autoloadBox);
    layout->addRow(tr("Search t&hreads (0 = all cores)"), m_threadsField);
    layout->addRow(tr("Longest li&ne (0 = no limit)"), m_longestLineField);
    layout->addRow(tr("&Editor command"), m_editorCommandField);
    layout->addRow(m_openAtFirstMatchBox);
}

void CDisplay::ToControls()
{
    m_tabSizeField->setText(QString::number(m_tabSize));
    ui::ShowCheck(m_lineNumbersBox, m_lineNumbers);
    ui::ShowCheck(m_autoloadBox, m_autoload);
    m_threadsField->setText(QString::number(m_threads));
    m_longestLineField->setText(QString::number(m_longestLine));
    // The member holds file-name bytes, so it is converted for display here and back in
    // ReadEditorCommand.
    m_editorCommandField->setText(ui::FromFileName(m_editorCommand));
    ui::ShowCheck(m_openAtFirstMatchBox, m_openAtFirstMatch);
}

bool CDisplay::FromControls()
{
    if (!ui::ExchangeUnsigned(m_tabSizeField, 0, text::CTextBuf::kMaxTabSize, m_tabSize))
        return false;
    // The check boxes cannot be refused and are stored at once. If a later field is refused, these
    // members already hold the new state; the next FromControls reads them again.
    m_lineNumbers = ui::ReadCheck(m_lineNumbersBox);
    m_autoload = ui::ReadCheck(m_autoloadBox);
    m_openAtFirstMatch = ui::ReadCheck(m_openAtFirstMatchBox);
    // Zero is allowed in both fields, as all cores and as no limit. The || stops at the first
    // refusal, so a bad thread count leaves the longest line unread. kMaxLongestLine is the
    // largest 32-bit int, so ConfigSheet::Values can cast the result to int without overflow.
    if (!ui::ExchangeUnsigned(m_threadsField, 0, search::CSearchThd::kMaxThreads, m_threads) ||
        !ui::ExchangeUnsigned(m_longestLineField, 0, kMaxLongestLine, m_longestLine))
        return false;
    return ReadEditorCommand();
}

// The command must name a program and split into words; the placeholders are not checked.
bool CDisplay::ReadEditorCommand()
{
    std::string command = ui::ToFileName(m_editorCommandField->text());
    // The length is that of the converted bytes: 1023 pass, 1024 are refused before the command is
    // split.
    if (command.size() > kMaxEditorCommandLength)
        return ui::RefuseField(m_editorCommandField,
            tr("The editor command may hold at most %1 characters.").arg(kMaxEditorCommandLength));
    const platform::CommandWords words = platform::SplitCommandLine(command);
    // No words and no error means that there is nothing to start, which gets a message with an
    // example. When splitting failed, the error is reported below even if no word was found.
    if (words.words.empty() && words.error.empty())
        return ui::RefuseField(m_editorCommandField,
            tr("Please enter the editor command, such as \"xdg-open %f\" (%f the file, %l the "
               "line)."));
    if (!words.error.empty())
        return ui::RefuseField(m_editorCommandField,
            tr("The editor command cannot be read: %1.").arg(QString::fromStdString(words.error)));
    // Stored after all checks, so a refused command leaves the former one in the member.
    m_editorCommand = std::move(command);
    return true;
}

} // namespace app
