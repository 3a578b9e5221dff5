#pragma once

#include <QString>

#include <string>

namespace ui {

// The bytes of the file that a path given by one of Qt's own widgets (a file dialog's choice)
// names. Those widgets show each byte of a name that is no UTF-8 as U+FFFD, which no longer
// names the file; a part of the path holding U+FFFD is therefore matched against the names its
// folder holds, as the widget showed them. A part that matches none (a new name typed for Save
// As) is taken as ToFileName makes it.
std::string ChosenFileName(const QString& chosen);

} // namespace ui
