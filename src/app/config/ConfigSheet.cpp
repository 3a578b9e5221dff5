/*
 * Runs the tabbed dialog around one shared Settings object, m_values. The constructor fills every
 * page from it, and TakePage reads a page's fields back into it when the user leaves that page or
 * presses OK. m_shownPage remembers the last page accepted as shown, which lets PageChanged return
 * to it while its fields are checked.
 */
#include "app/config/ConfigSheet.h"

#include "app/config/ConfigPage.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace app {
namespace {

struct PageSpec {
    SettingPage page;
    const char* title;
    QFormLayout::FieldGrowthPolicy growth;
};

// The order here is the tab order and also the order of m_pageList, so a tab index can be used
// directly as an index into that list.
constexpr PageSpec kPages[] = {
    {SettingPage::Display, QT_TRANSLATE_NOOP("app::ConfigSheet", "Display"),
     QFormLayout::FieldsStayAtSizeHint},
    {SettingPage::Print, QT_TRANSLATE_NOOP("app::ConfigSheet", "Print"),
     QFormLayout::FieldsStayAtSizeHint},
    {SettingPage::Search, QT_TRANSLATE_NOOP("app::ConfigSheet", "Search"),
     QFormLayout::ExpandingFieldsGrow},
};

} // namespace

ConfigSheet::ConfigSheet(const Settings& values, QWidget* parent)
    : QDialog(parent), m_pages(new QTabWidget(this)), m_values(values)
{
    setWindowTitle(tr("Trawlix Config"));
    for (const PageSpec& spec : kPages) {
        auto* page = new ConfigPage(spec.page, spec.growth, m_pages);
        page->ToControls(m_values);
        m_pages->addTab(page, tr(spec.title));
        m_pageList.push_back(page);
    }
    // Connected once the pages are in, so adding the first tab does not call PageChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, &ConfigSheet::PageChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConfigSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConfigSheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

QLineEdit* ConfigSheet::Field(AnyKey key) const
{
    for (const ConfigPage* page : m_pageList)
        if (page->Page() == key.Spec().page)
            return page->Field(key.Index());
    return nullptr;
}

QCheckBox* ConfigSheet::Box(AnyKey key) const
{
    for (const ConfigPage* page : m_pageList)
        if (page->Page() == key.Spec().page)
            return page->Box(key.Index());
    return nullptr;
}

bool ConfigSheet::TakePage(int index)
{
    return m_pageList[static_cast<std::size_t>(index)]->FromControls(m_values);
}

// Leaving a page takes its fields; a refused field brings the page back.
void ConfigSheet::PageChanged(int index)
{
    const int left = m_shownPage;
    if (left == index)
        return;
    {
        // The tab widget has already switched when the signal arrives. Going back first makes the
        // old page visible while a refused field shows its message and takes the focus; the
        // blocker stops this switch from calling PageChanged again. Going from tab 0 to 2 thus
        // shows 2, then 0, and 2 again once page 0 is accepted.
        const QSignalBlocker blocker(m_pages);
        m_pages->setCurrentIndex(left);
    }
    if (!TakePage(left))
        return;
    const QSignalBlocker blocker(m_pages);
    m_pages->setCurrentIndex(index);
    m_shownPage = index;
}

// The other pages' fields were taken when the user left them; a page never shown keeps the
// values it was given.
void ConfigSheet::accept()
{
    if (TakePage(m_shownPage))
        QDialog::accept();
}

} // namespace app
