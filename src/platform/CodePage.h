#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The single-byte code page that strings, case folding and drawing follow. In a UTF-8 locale
// the case mapping folds ASCII letters only: bytes from 128 up are parts of multi-byte
// characters and must stay as they are. In any other locale it is Windows-1252 with its full
// upper- and lower-case tables.
enum class CodePage { Utf8, Windows1252 };

// Chooses the code page from the process's locale (LC_ALL, LC_CTYPE, LANG); done once at start.
void SelectCodePageFromLocale();
void SelectCodePage(CodePage page);
CodePage ActiveCodePage();

unsigned char ToUpper(unsigned char byte);
unsigned char ToLower(unsigned char byte);

// Upper- or lower-cases a run of bytes in place with the active code page.
void UpperCaseInPlace(char* bytes, std::size_t length);
void LowerCaseInPlace(char* bytes, std::size_t length);
std::string UpperCased(std::string text);
// UpperCaseInPlace that in UTF-8 also folds every letter beyond ASCII by Unicode's simple case
// mapping, where the upper-case letter takes as many bytes (so each byte keeps its place): the
// folding of decoded text, whose characters are known whatever the locale. In Windows-1252
// the same as UpperCaseInPlace.
void UpperCaseUnicodeInPlace(char* bytes, std::size_t length);
std::string LowerCased(std::string text);

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves, as the
// C1 control characters).
char32_t Windows1252ToUnicode(unsigned char byte);

} // namespace platform
