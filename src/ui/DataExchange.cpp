/*
 * Turns what a dialog's field holds into a value, or refuses it with a message. A numeric field is
 * cut and trimmed, its shape is checked by hand, and std::from_chars then converts the digits;
 * integers are also held to a range. The Exchange functions return true on success and otherwise
 * the false of RefuseField, so a dialog can stop at its first bad field. The caller's value is
 * written on success alone.
 */
#include "ui/DataExchange.h"

#include "ui/AppTitle.h"
#include "ui/TextCodec.h"
#include "search/Matcher.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace ui {
namespace {

constexpr qsizetype kMaxFieldText = 31;

// The field's text as the exchange reads it: at most 31 characters, blanks and tabs around it
// removed. Empty when nothing is left.
std::string TrimmedField(const QString& text)
{
    // The cut comes before the trimming, so blanks in front use up part of the 31 characters.
    std::string bytes = text.left(kMaxFieldText).toStdString();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!bytes.empty() && blank(bytes.back()))
        bytes.pop_back();
    std::size_t start = 0;
    while (start < bytes.size() && blank(bytes[start]))
        ++start;
    return bytes.substr(start);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits from `at` on; returns the position after them.
std::size_t SkipDigits(const std::string& text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// A whole field of an optional sign and at least one digit: where the digits begin and whether
// the sign was a minus.
struct SignedDigits {
    bool negative = false;
    std::size_t begin = 0;
};

std::optional<SignedDigits> ReadSignedDigits(const std::string& field)
{
    SignedDigits digits;
    digits.negative = !field.empty() && field[0] == '-';
    if (!field.empty() && (field[0] == '-' || field[0] == '+'))
        digits.begin = 1;
    const std::size_t end = SkipDigits(field, digits.begin);
    // Refuses a field without digits, such as a lone sign, and one with text after them: "12a"
    // stops at 2 while the size is 3.
    if (end == digits.begin || end != field.size())
        return std::nullopt;
    return digits;
}

} // namespace

std::optional<unsigned> ParseUnsigned(const QString& text)
{
    const std::string field = TrimmedField(text);
    const std::optional<SignedDigits> digits = ReadSignedDigits(field);
    if (!digits)
        return std::nullopt;
    const bool negative = digits->negative;
    std::uint64_t value = 0;
    const auto result = std::from_chars(field.data() + digits->begin, field.data() + field.size(), value);
    constexpr std::uint64_t kLargest = 0xffffffffu;
    // On overflow from_chars leaves value at 0, so the error code has to be tested before the zero
    // rule below. The limit is returned whatever the sign: "-5000000000" gives 4294967295 too.
    if (result.ec == std::errc::result_out_of_range || value > kLargest)
        return static_cast<unsigned>(kLargest);
    // Looks at the field's first character, sign included: "00" passes, "-0" and "+0" do not.
    if (value == 0 && field[0] != '0')
        return std::nullopt;
    // A minus wraps within 32 bits: "-5" becomes 4294967296 - 5 = 4294967291.
    return static_cast<unsigned>(negative ? (kLargest + 1 - value) & kLargest : value);
}

std::optional<int> ParseInt(const QString& text)
{
    const std::string field = TrimmedField(text);
    const std::optional<SignedDigits> digits = ReadSignedDigits(field);
    if (!digits)
        return std::nullopt;
    const bool negative = digits->negative;
    std::int64_t value = 0;
    const auto result = std::from_chars(field.data() + digits->begin, field.data() + field.size(), value);
    constexpr std::int64_t kLargest = 0x7fffffff;
    // The magnitude is capped one above the largest int because the negative side reaches that
    // far: "-3000000000" becomes -2147483648, while the min below brings "3000000000" down to
    // 2147483647.
    if (result.ec == std::errc::result_out_of_range || value > kLargest + 1)
        value = kLargest + 1;
    if (value == 0 && field[0] != '0')
        return std::nullopt;
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min(value, kLargest));
}

std::optional<double> ParseNumber(const QString& text)
{
    const std::string field = TrimmedField(text);
    std::size_t at = 0;
    if (at < field.size() && (field[at] == '-' || field[at] == '+'))
        ++at;
    const std::size_t numberStart = at;
    std::size_t end = SkipDigits(field, at);
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    bool digits = end > at;
    if (end < field.size() && field[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(field, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return std::nullopt;
    if (end < field.size() && (field[end] == 'e' || field[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < field.size() && (field[exponent] == '-' || field[exponent] == '+'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(field, exponent);
        // An exponent without digits is not taken in, so "1e+" leaves end at the 'e' and fails the
        // whole-field test below.
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    if (end != field.size())
        return std::nullopt;
    double value = 0;
    std::from_chars(field.data() + numberStart, field.data() + end, value);
    // Besides ".0" and "-0", this refuses a number too large for a double, since from_chars leaves
    // value at 0 for it: "1e999" gives nothing.
    if (value == 0 && field[0] != '0')
        return std::nullopt;
    return field[0] == '-' ? -value : value;
}

bool RefuseField(QLineEdit* field, const QString& message)
{
    QMessageBox::warning(field->window(), ui::kAppTitle, message);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return false;
}

template <typename Number>
bool RefuseOutOfRange(QLineEdit* field, Number minimum, Number maximum)
{
    return RefuseField(field, QCoreApplication::translate("DataExchange",
                                                          "Please enter an integer between %1 and %2.")
                                  .arg(minimum)
                                  .arg(maximum));
}

bool ExchangePattern(QLineEdit* field, const std::string& text, bool regex)
{
    search::RegexError error;
    // Compiles the pattern just to test it; the result is not kept, and without regex the text
    // passes unread.
    if (!regex || search::RegexMatcher::Compile(text, {}, error))
        return true;
    return RefuseField(field, QCoreApplication::translate("ui", "The regular expression does not compile: %1")
                                  .arg(QString::fromStdString(search::DescribeRegexError(error))));
}

bool ExchangeUnsigned(QLineEdit* field, unsigned minimum, unsigned maximum, unsigned& value)
{
    const std::optional<unsigned> read = ParseUnsigned(field->text());
    if (!read)
        return RefuseField(field, QCoreApplication::translate("DataExchange", "Please enter a positive integer."));
    // Both limits are allowed values. "-1" arrives here as 4294967295 and is refused unless
    // maximum is that large.
    if (*read < minimum || *read > maximum)
        return RefuseOutOfRange(field, minimum, maximum);
    value = *read;
    return true;
}

bool ExchangeInt(QLineEdit* field, int minimum, int maximum, int& value)
{
    const std::optional<int> read = ParseInt(field->text());
    if (!read)
        return RefuseField(field, QCoreApplication::translate("DataExchange", "Please enter an integer."));
    if (*read < minimum || *read > maximum)
        return RefuseOutOfRange(field, minimum, maximum);
    value = *read;
    return true;
}

bool RefuseTooLong(QLineEdit* field, std::size_t maxLength)
{
    return RefuseField(field,
                       QCoreApplication::translate("DataExchange",
                                                   "Please enter no more than %1 characters.")
                           .arg(maxLength));
}

namespace {

bool TakeText(QLineEdit* field, std::string bytes, std::size_t maxBytes, std::string& value)
{
    // The limit counts bytes after the conversion, so a character that takes several bytes uses up
    // more than one. Exactly maxBytes still fits.
    if (bytes.size() > maxBytes)
        return RefuseTooLong(field, maxBytes);
    value = std::move(bytes);
    return true;
}

} // namespace

bool ExchangeText(QLineEdit* field, std::size_t maxBytes, std::string& value)
{
    return TakeText(field, ToCodePage(field->text()), maxBytes, value);
}

bool ExchangeFileName(QLineEdit* field, std::size_t maxBytes, std::string& value)
{
    return TakeText(field, ToFileName(field->text()), maxBytes, value);
}

bool ExchangeNumber(QLineEdit* field, float& value)
{
    const std::optional<double> read = ParseNumber(field->text());
    if (!read)
        return RefuseField(field, QCoreApplication::translate("DataExchange", "Please enter a number."));
    value = static_cast<float>(*read);
    return true;
}

void FitFieldToDigits(QLineEdit* field, int characters)
{
    // A line edit's size hint is 17 'x' wide plus its frame and margins in the current style.
    const QFontMetrics metrics = field->fontMetrics();
    // With a hint of 150 and both 'x' and '0' 8 pixels wide, frame is 150 - 136 = 14, and five
    // digits give a maximum of 54. A layout can still make the field narrower.
    const int frame = field->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    field->setMaximumWidth(frame + metrics.horizontalAdvance(QString(characters, u'0')));
}

void ShowCheck(QCheckBox* box, int value)
{
    box->setChecked(value == 1 || value == 2);
}

int ReadCheck(const QCheckBox* box)
{
    // A value of 2 given to ShowCheck comes back as 1.
    return box->isChecked() ? 1 : 0;
}

QLabel* FieldLabel(const QString& text, QWidget* field)
{
    // The field must already have its parent, since the label takes the same one, and that parent
    // then deletes the label.
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

} // namespace ui
