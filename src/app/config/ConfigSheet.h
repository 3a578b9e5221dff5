#pragma once

#include <QDialog>

#include <string>

class QTabWidget;

namespace app {

class CDisplay;
class CPrint;
class CSearchPage;

// The settings that the configuration sheet edits, as the frame keeps them.
struct ConfigValues {
    int m_tabSize = 0;
    int m_lineNumbers = 0;
    int m_autoload = 0;
    float m_leftMargin = 0;
    int m_header = 0;
    int m_lineWrapCol = 0;
    int m_threads = 0;
    std::string m_skipFolders = {};
    int m_longestLine = 0; // bytes; 0: lines of any length
    std::string m_editorCommand = {};
    int m_openAtFirstMatch = 1;
};

// "Trawlix Config", the configuration sheet with the pages "Display", "Print" and
// "Search". A page's
// fields are checked when the user leaves the page and on OK; a refused field keeps the sheet
// on its page. Values() holds what the user confirmed once the sheet ended with OK.
class ConfigSheet : public QDialog {
    Q_OBJECT

public:
    explicit ConfigSheet(const ConfigValues& values, QWidget* parent = nullptr);

    ConfigValues Values() const;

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
};

} // namespace app
