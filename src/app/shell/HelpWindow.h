#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace app {

// The help: the program's own HTML pages in a window of their own, opened at their index, with
// Back, Forward and Index buttons; Escape and Ctrl+W close it. Links to other pages of the help
// open in it; links out of it open in the desktop's browser.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The help's index page for a program in programDir: beside the program (help/index.html)
    // or in the share folder it is installed into (../share/trawlix/help/index.html); empty
    // when neither exists.
    static QString FindIndex(const QString& programDir);

    explicit HelpWindow(const QString& indexPath, QWidget* parent = nullptr);

    // Shows the index page again.
    void ShowIndex();
    QTextBrowser* Browser() const { return m_browser; }

private:
    QString m_indexPath;
    QTextBrowser* m_browser;
    QToolButton* m_back;
    QToolButton* m_forward;
    QToolButton* m_index;
};

} // namespace app
