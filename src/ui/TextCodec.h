#pragma once

#include <QString>

#include <string>

namespace app {

// Text typed into the windows as bytes of the active code page: UTF-8, or Windows-1252 in other
// locales, where a character that Windows-1252 cannot hold becomes '?'. (The way back is
// viewer::DecodedLine.)
std::string ToCodePage(const QString& text);

} // namespace app
