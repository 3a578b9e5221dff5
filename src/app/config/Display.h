#pragma once

#include <QWidget>

#include <cstddef>
#include <string>

class QCheckBox;
class QLineEdit;

namespace app {

// The "Display" page of the configuration sheet: tab size, line numbers, autoload, how many
// files a search tests at once, the longest line a file's load takes (0: any length), the
// editor that Open in Editor starts, and whether a found file opens at its first match.
class CDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t kMaxEditorCommandLength = 1023;

    explicit CDisplay(QWidget* parent = nullptr);

    // Shows the members in the controls.
    void ToControls();
    // Reads the controls into the members; false, after the refusal's message, when a field
    // holds no acceptable value.
    bool FromControls();

    unsigned m_tabSize = 0;
    int m_lineNumbers = 0;
    int m_autoload = 0;
    unsigned m_threads = 0;
    unsigned m_longestLine = 0;
    static constexpr int kMaxLongestLine = 0x7fffffff;
    // As file-name bytes; never empty once the controls were read.
    std::string m_editorCommand;
    int m_openAtFirstMatch = 1;

    QLineEdit* TabSizeField() const { return m_tabSizeField; }
    QCheckBox* LineNumbersBox() const { return m_lineNumbersBox; }
    QCheckBox* AutoloadBox() const { return m_autoloadBox; }
    QLineEdit* ThreadsField() const { return m_threadsField; }
    QLineEdit* LongestLineField() const { return m_longestLineField; }
    QLineEdit* EditorCommandField() const { return m_editorCommandField; }
    QCheckBox* OpenAtFirstMatchBox() const { return m_openAtFirstMatchBox; }

private:
    bool ReadEditorCommand();

    QLineEdit* m_tabSizeField;
    QCheckBox* m_lineNumbersBox;
    QCheckBox* m_autoloadBox;
    QLineEdit* m_threadsField;
    QLineEdit* m_longestLineField;
    QLineEdit* m_editorCommandField;
    QCheckBox* m_openAtFirstMatchBox;
};

} // namespace app
