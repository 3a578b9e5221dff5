#pragma once

#include <QString>

#include <string_view>

namespace viewer {

// Decodes a line's bytes for drawing with the active code page, replacing the target's text
// (its storage is reused). In UTF-8 a byte that is not part of a valid sequence becomes its
// Windows-1252 character, so every byte of the line shows; in Windows-1252 every byte is one
// character.
void DecodeLine(std::string_view bytes, QString& text);
QString DecodedLine(std::string_view bytes);

} // namespace viewer
