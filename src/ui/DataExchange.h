#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

// The dialogs' data exchange: fields are read as the user typed them and refused with the
// program's standard messages, the focus going back to the field.

// An unsigned decimal as "%u" reads it: at most 31 characters, blanks and tabs around it
// skipped, an optional sign and digits with nothing after them; 0 only when the text starts
// with '0'. A minus sign wraps around (-1 is 4294967295), too large a number reads as the
// largest. Nothing when the text is no such number.
std::optional<unsigned> ParseUnsigned(const QString& text);
// A signed decimal as "%d" reads it, with the same blank, sign and zero rules; too large a
// number reads as the nearest of the type's limits. Nothing when the text is no such number.
std::optional<int> ParseInt(const QString& text);
// A decimal number (digits, an optional point and fraction, an optional exponent) with the same
// blank and zero rules; nothing when the text is no number.
std::optional<double> ParseNumber(const QString& text);

// Shows the message over the field's dialog, puts the focus back into the field with its text
// selected, and returns false.
bool RefuseField(QLineEdit* field, const QString& message);

// Refuses the field with "Please enter no more than %1 characters.".
bool RefuseTooLong(QLineEdit* field, std::size_t maxLength);

// A field that holds a regular expression when regex is set: refused, with PCRE2's message and
// offset, when it does not compile.
bool ExchangePattern(QLineEdit* field, const std::string& text, bool regex);
// Reads the field into value, refusing "Please enter a positive integer." or "Please enter an
// integer between %1 and %2.".
bool ExchangeUnsigned(QLineEdit* field, unsigned minimum, unsigned maximum, unsigned& value);
// Reads the field into value, refusing "Please enter an integer." or "Please enter an integer
// between %1 and %2.".
bool ExchangeInt(QLineEdit* field, int minimum, int maximum, int& value);
// Reads the field's text as bytes of the active code page into value, refusing "Please enter
// no more than %1 characters." when it holds more than maxBytes.
bool ExchangeText(QLineEdit* field, std::size_t maxBytes, std::string& value);
// The same for a file name, a list of them or a command, read as file names are (ToFileName),
// so that a name the code page cannot show still fits.
bool ExchangeFileName(QLineEdit* field, std::size_t maxBytes, std::string& value);
// Reads the field into value, refusing "Please enter a number.".
bool ExchangeNumber(QLineEdit* field, float& value);

// Keeps a short numeric field about `characters` digits of its own font wide, so that it grows
// with the font and the desktop's scale instead of clipping its text.
void FitFieldToDigits(QLineEdit* field, int characters);

// A label for the field, beside it in its parent: its mnemonic ("Match &What") moves the focus
// to the field.
QLabel* FieldLabel(const QString& text, QWidget* field);

// A check state of 1 or 2 shows checked; anything outside 0..2 counts as 0. Read back as 1 or 0.
void ShowCheck(QCheckBox* box, int value);
int ReadCheck(const QCheckBox* box);

} // namespace ui
