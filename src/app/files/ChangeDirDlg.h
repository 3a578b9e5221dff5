#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace app {

// "Change Drive/Directory": the subdirectories of the current directory, each in square
// brackets, with "[..]" for the parent except at the root, and the "drives" of this system, the
// root and the user's home folder, as "[-/-]" and "[-/home/name-]". Navigating moves the
// process's current directory at once; after OK the caller reads the result from there, while
// Cancel moves back to the directory the dialog opened at.
class CChangeDirDlg : public QDialog {
    Q_OBJECT

public:
    explicit CChangeDirDlg(QWidget* parent = nullptr);

    QListWidget* Directories() const { return m_directories; }
    QComboBox* Drives() const { return m_drives; }
    QLabel* CurrentPath() const { return m_currentPath; }

    // The directory entry or drive label as shown: "[name]", "[-/-]".
    static QString DirectoryLabel(const std::string& name);
    static QString DriveLabel(const std::string& path);

    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the current path, cut at the start when it is too long for the dialog.
    void ShowPath();
    void ListDrives();
    void ListDirectories();
    void OpenDirectory(QListWidgetItem* item);
    void SelectDrive(int index);

    QLabel* m_currentPath;
    QListWidget* m_directories;
    QComboBox* m_drives;
    QString m_path;
    std::string m_openedAt;
};

} // namespace app
