#pragma once

#include <QString>

namespace ui {

// The application's title: the caption of its message boxes and the name its settings are kept
// under.
inline const QString kAppTitle = QStringLiteral("Trawlix32");
// The main window's caption after the open file's name ("name - Trawlix") and the name the
// desktop shows for the program.
inline const QString kWindowTitle = QStringLiteral("Trawlix");

} // namespace ui
