#include "ui/TextCodec.h"

#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

#include <QHash>

#include <algorithm>

namespace ui {
namespace {

char16_t Windows1252Char(unsigned char byte)
{
    return static_cast<char16_t>(platform::Windows1252ToUnicode(byte));
}

// A byte that starts no valid UTF-8 sequence (128 to 255) kept in text as the lone low surrogate
// U+DC80 to U+DCFF, which no valid sequence decodes to: the way back gives the byte again.
constexpr char16_t kKeptByteBase = 0xDC00;

char16_t KeptByte(unsigned char byte)
{
    return static_cast<char16_t>(kKeptByteBase + byte);
}

bool IsKeptByte(char16_t unit)
{
    return unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF;
}

void AppendUtf8(char32_t codePoint, std::string& out)
{
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(platform::WriteUtf8(codePoint, bytes) - bytes));
}

// The length of the valid UTF-8 sequence at `at` and its code point, or 0 when the bytes there
// are no valid sequence: a surrogate written as three bytes is none on screen.
std::size_t ValidUtf8Sequence(const unsigned char* at, const unsigned char* end,
                              char32_t& codePoint)
{
    const std::size_t length = platform::Utf8Sequence(at, end, codePoint);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return surrogate ? 0 : length;
}

// Writes the decoded characters to `out`, which has room for one per byte (a character never
// takes more UTF-16 units than its bytes), a byte of no valid sequence as `invalid` makes it;
// returns the end of what was written.
char16_t* DecodeUtf8(const unsigned char* at, const unsigned char* end, char16_t* out,
                     char16_t (*invalid)(unsigned char))
{
    while (at < end) {
        if (*at < 0x80) {
            *out++ = *at++;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = ValidUtf8Sequence(at, end, codePoint);
        if (length == 0) {
            *out++ = invalid(*at++);
            continue;
        }
        at += length;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(codePoint);
        }
    }
    return out;
}

std::string ToWindows1252(const QString& text)
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        for (int byte = 0; byte < 256; ++byte)
            map.insert(static_cast<char16_t>(platform::Windows1252ToUnicode(
                           static_cast<unsigned char>(byte))),
                static_cast<char>(byte));
        return map;
    }();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text)
        bytes += table.value(character.unicode(), '?');
    return bytes;
}

} // namespace

void DecodeLine(std::string_view bytes, QString& text)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    text.resize(static_cast<qsizetype>(bytes.size()));
    auto* out = reinterpret_cast<char16_t*>(text.data());
    if (platform::ActiveCodePage() == platform::CodePage::Windows1252) {
        std::transform(begin, end, out, Windows1252Char);
        return;
    }
    text.truncate(static_cast<qsizetype>(DecodeUtf8(begin, end, out, Windows1252Char) - out));
}

QString DecodedLine(std::string_view bytes)
{
    QString text;
    DecodeLine(bytes, text);
    return text;
}

std::string ToCodePage(const QString& text)
{
    if (platform::ActiveCodePage() == platform::CodePage::Windows1252)
        return ToWindows1252(text);
    return ToUtf8KeepingBytes(text);
}

QString FromUtf8KeepingBytes(std::string_view bytes)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    text.truncate(
        static_cast<qsizetype>(DecodeUtf8(begin, begin + bytes.size(), out, KeptByte) - out));
    return text;
}

// A surrogate pair is one character; a lone surrogate that stands for no kept byte is none
// and becomes U+FFFD.
std::string ToUtf8KeepingBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            AppendUtf8(QChar::surrogateToUcs4(unit, text[++i].unicode()), bytes);
        } else if (IsKeptByte(unit)) {
            bytes += static_cast<char>(unit - kKeptByteBase);
        } else {
            AppendUtf8(QChar::isSurrogate(unit) ? char32_t{QChar::ReplacementCharacter} : unit, bytes);
        }
    }
    return bytes;
}

QString FromFileName(std::string_view name)
{
    return FromUtf8KeepingBytes(name);
}

std::string ToFileName(const QString& name)
{
    return ToUtf8KeepingBytes(name);
}

QString OneLine(QString text)
{
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!isControl(c))
            shown += c;
        else if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

QString OneLineName(std::string_view name)
{
    return OneLine(FromFileName(name));
}

} // namespace ui
