#pragma once

#include "text/LineEnds.h"

class QComboBox;
class QFileDialog;

namespace app {

// The "Line ends" choice of Save As for a text file: as in the file (the default, its own
// named: CR LF, LF or CR, and no end after the last line when it had none), CR LF, or LF. It
// is a field of Qt's own file dialog, which the dialog becomes.
class LineEndChoice {
public:
    LineEndChoice(QFileDialog& dialog, const text::LineEnds& file);

    text::LineEnds Chosen() const;
    QComboBox* Combo() const { return m_combo; }

private:
    text::LineEnds m_file;
    QComboBox* m_combo;
};

} // namespace app
