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
// UpperCaseInPlace that in UTF-8 also folds the letters of the Latin-1 range and the three of
// Windows-1252 beyond it (š œ ž), whose two-byte forms keep their length: the folding of text
// decoded from UTF-16, whose characters are known whatever the locale. In Windows-1252 the
// same as UpperCaseInPlace.
void UpperCaseLatinInPlace(char* bytes, std::size_t length);
std::string LowerCased(std::string text);

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves, as the
// C1 control characters).
char32_t Windows1252ToUnicode(unsigned char byte);

} // namespace platform
