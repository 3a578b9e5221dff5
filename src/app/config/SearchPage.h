#pragma once

#include <QWidget>

#include <string>

class QLineEdit;

namespace app {

// The "Search" page of the configuration sheet: the folders a deep search does not enter.
class CSearchPage : public QWidget {
    Q_OBJECT

public:
    // The longest list of folders to skip the page accepts, in bytes.
    static constexpr std::size_t kMaxSkipFoldersLength = 511;

    explicit CSearchPage(QWidget* parent = nullptr);

    void ToControls();
    // False, after the refusal's message, when the list is too long.
    bool FromControls();

    // Names or wildcards separated by ';', as bytes of the active code page.
    std::string m_skipFolders;

    QLineEdit* SkipFoldersField() const { return m_skipFoldersField; }

private:
    QLineEdit* m_skipFoldersField;
};

} // namespace app
