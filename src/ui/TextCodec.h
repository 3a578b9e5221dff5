#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ui {

// Bytes on screen: the active code page (platform::ActiveCodePage) decides how a line's bytes
// show and how typed text becomes bytes.

// Decodes a line's bytes for drawing with the active code page, replacing the target's text
// (its storage is reused). In UTF-8 a byte that is not part of a valid sequence becomes its
// Windows-1252 character, so every byte of the line shows; in Windows-1252 every byte is one
// character.
void DecodeLine(std::string_view bytes, QString& text);
QString DecodedLine(std::string_view bytes);

// Text typed into the windows as bytes of the active code page: UTF-8, or Windows-1252 in other
// locales, where a character that Windows-1252 cannot hold becomes '?'. (The way back is
// DecodedLine.)
std::string ToCodePage(const QString& text);

// File names: the bytes the system keeps, shown and typed in the locale's file name encoding
// (QFile::decodeName and encodeName), whatever the active code page.
QString FromFileName(std::string_view name);
std::string ToFileName(const QString& name);

} // namespace ui
