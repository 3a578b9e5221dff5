#include "app/config/ConfigSheet.h"

#include "app/config/Display.h"
#include "app/config/Print.h"
#include "app/config/SearchPage.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace app {

ConfigSheet::ConfigSheet(const Settings& values, QWidget* parent)
    : QDialog(parent), m_pages(new QTabWidget(this)), m_display(new CDisplay(m_pages)),
      m_print(new CPrint(m_pages)), m_search(new CSearchPage(m_pages)), m_given(values)
{
    setWindowTitle(tr("Trawlix Config"));
    m_display->m_tabSize = static_cast<unsigned>(values.Int("TabSize"));
    m_display->m_lineNumbers = values.Int("LineNum");
    m_display->m_autoload = values.Int("Autoload");
    m_display->m_threads = static_cast<unsigned>(values.Int("Threads"));
    m_display->m_longestLine = static_cast<unsigned>(values.Int("LongestLine"));
    m_display->m_editorCommand = values.Bytes("EditorCommand");
    m_display->m_openAtFirstMatch = values.Int("OpenAtMatch");
    m_print->m_leftMargin = values.Number("LMargin");
    m_print->m_header = values.Int("Header");
    m_print->m_lineWrapCol = static_cast<unsigned>(values.Int("LineWrapCol"));
    m_search->m_skipFolders = values.Bytes("SkipFolders");
    m_display->ToControls();
    m_print->ToControls();
    m_search->ToControls();
    m_pages->addTab(m_display, tr("Display"));
    m_pages->addTab(m_print, tr("Print"));
    m_pages->addTab(m_search, tr("Search"));
    connect(m_pages, &QTabWidget::currentChanged, this, &ConfigSheet::PageChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConfigSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConfigSheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

Settings ConfigSheet::Values() const
{
    Settings values = m_given;
    values.SetInt("TabSize", static_cast<int>(m_display->m_tabSize));
    values.SetInt("LineNum", m_display->m_lineNumbers);
    values.SetInt("Autoload", m_display->m_autoload);
    values.SetInt("Threads", static_cast<int>(m_display->m_threads));
    values.SetInt("LongestLine", static_cast<int>(m_display->m_longestLine));
    values.SetBytes("EditorCommand", m_display->m_editorCommand);
    values.SetInt("OpenAtMatch", m_display->m_openAtFirstMatch);
    values.SetNumber("LMargin", m_print->m_leftMargin);
    values.SetInt("Header", m_print->m_header);
    values.SetInt("LineWrapCol", static_cast<int>(m_print->m_lineWrapCol));
    values.SetBytes("SkipFolders", m_search->m_skipFolders);
    return values;
}

bool ConfigSheet::TakePage(int index)
{
    switch (index) {
    case 0:
        return m_display->FromControls();
    case 1:
        return m_print->FromControls();
    default:
        return m_search->FromControls();
    }
}

// Leaving a page takes its fields; a refused field brings the page back.
void ConfigSheet::PageChanged(int index)
{
    const int left = m_shownPage;
    if (left == index)
        return;
    {
        const QSignalBlocker blocker(m_pages);
        m_pages->setCurrentIndex(left);
    }
    if (!TakePage(left))
        return;
    const QSignalBlocker blocker(m_pages);
    m_pages->setCurrentIndex(index);
    m_shownPage = index;
}

// The other page's fields were taken when the user left it; a page never shown keeps the
// values it was given.
void ConfigSheet::accept()
{
    if (TakePage(m_shownPage))
        QDialog::accept();
}

} // namespace app
