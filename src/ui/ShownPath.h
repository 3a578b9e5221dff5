#pragma once

#include <QString>

#include <string_view>

class QWidget;

namespace ui {

// A path as a message box over `parent` names it: its text in one line (OneLineName), cut in
// the middle with "…" when it is wider than half the screen, so that a path of any length (a
// deep tree's file) leaves the box on the screen. Its start and its file name stay.
QString ShownPath(std::string_view path, const QWidget* parent);

// The name a file is known by, without its folder: a member inside an archive by the archive's
// name and its own ("logs.zip{2026/app.log}").
QString ListedFileName(std::string_view path);

} // namespace ui
