#pragma once

#include <QDialog>

class QLabel;

namespace app {

// The About box: the program's icon, its release line (the one title and the version that the
// package and the manual pages show) and maker, the rights line, the build line, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Compiled:" and the date and time this program was built, as the C library writes them.
    static QString BuildLine();

    QLabel* ReleaseLabel() const { return m_release; }
    QLabel* RightsLabel() const { return m_rights; }
    QLabel* BuildLabel() const { return m_build; }

private:
    QLabel* m_release;
    QLabel* m_rights;
    QLabel* m_build;
};

} // namespace app
