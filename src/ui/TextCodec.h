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

// Text typed into the windows as bytes of the active code page: UTF-8 (a kept byte of
// FromUtf8KeepingBytes as that byte), or Windows-1252 in other locales, where a character that
// Windows-1252 cannot hold becomes '?'. (The way back is DecodedLine.)
std::string ToCodePage(const QString& text);

// Bytes that must come back unchanged from text (file names, the settings file's values): UTF-8,
// with each byte that is part of no valid sequence kept as the lone surrogate U+DC80 to U+DCFF
// (which shows as U+FFFD), so that ToUtf8KeepingBytes(FromUtf8KeepingBytes(b)) == b for any
// bytes b. (QFile::decodeName replaces such bytes and loses them.)
QString FromUtf8KeepingBytes(std::string_view bytes);
std::string ToUtf8KeepingBytes(const QString& text);

// File names: the bytes the system keeps, as UTF-8 text whatever the active code page, a byte
// that is no UTF-8 kept (FromUtf8KeepingBytes): a name shown in a field and read back, or handed
// round through the clipboard of this process, is the same file.
QString FromFileName(std::string_view name);
std::string ToFileName(const QString& name);

// Text for one line of the screen (a status cell, a caption, a list row): each control
// character shown as an escape, "\n", "\r", "\t" or "\xNN", so that a name holding a line
// break never breaks its line. Only for showing: the text does not read back as the bytes.
QString OneLine(QString text);
// A file name so shown: OneLine(FromFileName(name)).
QString OneLineName(std::string_view name);

} // namespace ui
