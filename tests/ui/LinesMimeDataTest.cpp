#include "platform/CodePage.h"
#include "ui/LinesMimeData.h"

#include <gtest/gtest.h>

namespace {

// What another program gets: the plain text as UTF-8 bytes (how X11 hands text over), a byte
// that is no UTF-8 as its Windows-1252 character; what Trawlix gets: the bytes as they were.
TEST(LinesMimeData, OffersTheBytesAndTheirText)
{
    const platform::CodePage before = platform::ActiveCodePage();
    platform::SelectCodePage(platform::CodePage::Utf8);
    const ui::LinesMimeData data(std::string("caf\xe9\r\n\xc3\xa9\r\n"));
    EXPECT_EQ(data.formats(),
        QStringList({QStringLiteral("application/x-trawlix-lines"), QStringLiteral("text/plain")}));
    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.text(), QStringLiteral("caf\u00e9\r\n\u00e9\r\n"));
    EXPECT_EQ(data.data(QStringLiteral("text/plain")), QByteArray("caf\xc3\xa9\r\n\xc3\xa9\r\n"));
    EXPECT_EQ(data.data(QStringLiteral("application/x-trawlix-lines")),
        QByteArray("caf\xe9\r\n\xc3\xa9\r\n"));
    EXPECT_TRUE(data.data(QStringLiteral("text/html")).isEmpty());
    platform::SelectCodePage(before);
}

} // namespace
