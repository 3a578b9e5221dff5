#pragma once

#include <QDialog>

class QLabel;

namespace app {

// The About box: the program's icon, its release line and maker, our rights line, the version
// the package and the manual pages show, the build line, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Compiled:" and the date and time this program was built, as the C library writes them.
    static QString BuildLine();

    QLabel* ReleaseLabel() const { return m_release; }
    QLabel* RightsLabel() const { return m_rights; }
    QLabel* VersionLabel() const { return m_version; }
    QLabel* BuildLabel() const { return m_build; }

private:
    QLabel* m_release;
    QLabel* m_rights;
    QLabel* m_version;
    QLabel* m_build;
};

} // namespace app
