#include "ui/TextCodec.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, TypedTextBecomesBytesOfTheActiveCodePage)
{
    struct Case {
        const char* name;
        platform::CodePage page;
        QString text;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII in UTF-8", platform::CodePage::Utf8, QStringLiteral("abc"), "abc"},
        {"accent in UTF-8", platform::CodePage::Utf8, QStringLiteral("caf\u00e9"), "caf\xC3\xA9"},
        {"accent in 1252", platform::CodePage::Windows1252, QStringLiteral("caf\u00e9"), "caf\xE9"},
        {"euro in 1252", platform::CodePage::Windows1252, QStringLiteral("\u20ac5"), "\x80" "5"},
        {"outside 1252", platform::CodePage::Windows1252, QStringLiteral("a\u65e5b"), "a?b"},
    };
    const platform::CodePage before = platform::ActiveCodePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SelectCodePage(c.page);
        EXPECT_EQ(app::ToCodePage(c.text), c.bytes);
    }
    platform::SelectCodePage(before);
}

} // namespace
