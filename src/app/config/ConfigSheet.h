#pragma once

#include "app/settings/Settings.h"

#include <QDialog>

class QTabWidget;

namespace app {

class CDisplay;
class CPrint;
class CSearchPage;

// "Trawlix Config", the configuration sheet with the pages "Display", "Print" and
// "Search". A page's
// fields are checked when the user leaves the page and on OK; a refused field keeps the sheet
// on its page. Values() holds what the user confirmed once the sheet ended with OK.
class ConfigSheet : public QDialog {
    Q_OBJECT

public:
    explicit ConfigSheet(const Settings& values, QWidget* parent = nullptr);

    // The settings given, with the pages' fields as the user confirmed them.
    Settings Values() const;

    QTabWidget* Pages() const { return m_pages; }
    CDisplay* DisplayPage() const { return m_display; }
    CPrint* PrintPage() const { return m_print; }
    CSearchPage* SearchPage() const { return m_search; }

    void accept() override;

private:
    bool TakePage(int index);
    void PageChanged(int index);

    QTabWidget* m_pages;
    CDisplay* m_display;
    CPrint* m_print;
    CSearchPage* m_search;
    int m_shownPage = 0;
    Settings m_given;
};

} // namespace app
