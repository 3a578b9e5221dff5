#pragma once

#include <QString>

namespace ui {

// The application's one title: the caption of its message boxes, the main window's caption
// after the open file's name ("name - Trawlix"), the name the desktop shows and the class of
// its windows (WM_CLASS, the desktop entry's StartupWMClass).
inline const QString kAppTitle = QStringLiteral("Trawlix");
// The name of the settings file, kept as the users' files have it: Morvane/Trawlix32.ini.
inline const QString kSettingsName = QStringLiteral("Trawlix32");

} // namespace ui
