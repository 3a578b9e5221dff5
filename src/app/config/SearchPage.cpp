/*
 * Moves a list of folder names between the string m_skipFolders and one edit field. A caller sets
 * the string, calls ToControls, and takes the string back once FromControls has returned true.
 */
#include "app/config/SearchPage.h"

#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QFormLayout>
#include <QLineEdit>

#include <utility>

namespace app {

CSearchPage::CSearchPage(QWidget* parent)
    : QWidget(parent), m_skipFoldersField(new QLineEdit(this))
{
    m_skipFoldersField->setPlaceholderText(QStringLiteral(".git;node_modules;build*"));
    m_skipFoldersField->setToolTip(
        tr("Folders a deep search does not enter: names or wildcards (* and ?, case ignored) "
           "separated by ;"));
    ui::FitFieldToDigits(m_skipFoldersField, 30);

    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->addRow(tr("Skip &Folders:"), m_skipFoldersField);
}

void CSearchPage::ToControls()
{
    m_skipFoldersField->setText(ui::FromFileName(m_skipFolders));
}

// Read as file names are, so that a folder name the code page cannot show still fits.
bool CSearchPage::FromControls()
{
    std::string list = ui::ToFileName(m_skipFoldersField->text());
    // The size counts the converted bytes: 511 pass, 512 are refused. The list is stored only
    // after this check, so a refused one leaves m_skipFolders as it was.
    if (list.size() > kMaxSkipFoldersLength)
        return ui::RefuseField(m_skipFoldersField,
                               tr("Please enter no more than %1 characters.")
                                   .arg(kMaxSkipFoldersLength));
    m_skipFolders = std::move(list);
    return true;
}

} // namespace app
