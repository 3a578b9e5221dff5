/*
 * Converts between QString and bytes in the active code page, which both entry points ask for at
 * each call: Windows-1252, or else UTF-8. Decoding does not fail: a byte that starts no valid
 * UTF-8 sequence is read as Windows-1252. Encoding puts '?' where Windows-1252 has no such
 * character. So bytes may not survive the round trip: under UTF-8 a lone E9 becomes U+00E9 and
 * goes back as C3 A9.
 */
#include "app/TextCodec.h"

#include "platform/CodePage.h"

#include <QHash>

namespace app {
namespace {

QChar Windows1252Char(unsigned char byte)
{
    return QChar(static_cast<char16_t>(platform::Windows1252ToUnicode(byte)));
}

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes)
        text += Windows1252Char(static_cast<unsigned char>(byte));
    return text;
}

// The length of the valid UTF-8 sequence at the start of `bytes` and its code point, or 0.
std::size_t Utf8Sequence(std::string_view bytes, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    // Each further byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Well-formed bytes can still spell an invalid value: E0 80 80 is an overlong 0, below the
    // minimum of 0x800, and ED A0 80 is the surrogate 0xD800.
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < minimum || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

QString FromUtf8(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(bytes, codePoint);
        if (length == 0) {
            // Just one byte is given up, so that in E2 41 the 41 is still read as 'A'.
            text += Windows1252Char(static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        text += QString::fromUcs4(&codePoint, 1);
        bytes.remove_prefix(length);
    }
    return text;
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
    // Goes by UTF-16 units, so a character above U+FFFF, a surrogate pair, becomes two '?'.
    for (const QChar character : text)
        bytes += table.value(character.unicode(), '?');
    return bytes;
}

} // namespace

std::string ToCodePage(const QString& text)
{
    if (platform::ActiveCodePage() == platform::CodePage::Windows1252)
        return ToWindows1252(text);
    return text.toUtf8().toStdString();
}

QString FromCodePage(std::string_view bytes)
{
    if (platform::ActiveCodePage() == platform::CodePage::Windows1252)
        return FromWindows1252(bytes);
    return FromUtf8(bytes);
}

} // namespace app
