#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace app {

// Text typed into the windows as bytes of the active code page (UTF-8, or Windows-1252 in other
// locales), and back. A character that Windows-1252 cannot hold becomes '?'; bytes that are not
// valid UTF-8 come back as their Windows-1252 characters, so that every byte shows.
std::string ToCodePage(const QString& text);
QString FromCodePage(std::string_view bytes);

} // namespace app
