#pragma once

#include "app/settings/Settings.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace app {

class ConfigPage;

// "Trawlix Config", the configuration sheet with the pages "Display", "Print" and "Search",
// each showing the settings that kSettingsSchema puts on it. A page's fields are checked when
// the user leaves the page and on OK; a refused field keeps the sheet on its page. Values()
// holds what the user confirmed once the sheet ended with OK.
class ConfigSheet : public QDialog {
    Q_OBJECT

public:
    explicit ConfigSheet(const Settings& values, QWidget* parent = nullptr);

    // The settings given, with the pages' fields as the user confirmed them.
    const Settings& Values() const { return m_values; }

    QTabWidget* Pages() const { return m_pages; }
    // The entry field or check box of a setting; null when no page shows it so.
    QLineEdit* Field(AnyKey key) const;
    QCheckBox* Box(AnyKey key) const;

    void accept() override;

private:
    bool TakePage(int index);
    void PageChanged(int index);

    QTabWidget* m_pages;
    std::vector<ConfigPage*> m_pageList;
    int m_shownPage = 0;
    Settings m_values;
};

} // namespace app
