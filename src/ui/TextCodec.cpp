#include "ui/TextCodec.h"

#include "platform/CodePage.h"

#include <QHash>

namespace app {
namespace {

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

std::string ToCodePage(const QString& text)
{
    if (platform::ActiveCodePage() == platform::CodePage::Windows1252)
        return ToWindows1252(text);
    return text.toUtf8().toStdString();
}

} // namespace app
