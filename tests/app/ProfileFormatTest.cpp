/*
 * Checks that profile text is read into a settings map and written back without loss. A table of
 * texts drives the parser, and each map it gives is composed and parsed again, which must be
 * understood in full and give the same map. A separate test fixes the exact text composed for
 * values that need quotes or hold a line break.
 */
#include "app/settings/ProfileFormat.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using app::ProfileFormat;

struct ParseCase {
    const char* name;
    QByteArray text;
    // False as soon as a line had to be skipped; the values that could be read are still expected.
    bool understood;
    QSettings::SettingsMap values;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileFormatParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ProfileFormatParse, ReadsWhatItCanAndSaysWhetherItUnderstoodAll)
{
    const ParseCase& c = GetParam();
    QSettings::SettingsMap values;
    EXPECT_EQ(ProfileFormat::Parse(c.text, values), c.understood);
    EXPECT_EQ(values, c.values);
    // What was read is written so that it reads back the same, and all of it is understood.
    QSettings::SettingsMap again;
    // The map is composed, not the case's text, so even a damaged input must lead to text that is
    // understood in full.
    EXPECT_TRUE(ProfileFormat::Parse(ProfileFormat::Compose(values), again));
    EXPECT_EQ(again, values);
}

// Keys are joined to their section with "/". A byte that is not UTF-8 becomes a lone surrogate,
// 0xDC00 plus the byte, so 0xff reads as U+DCFF and can be written back. A quote without its
// partner stays, as in "z.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFormatParse,
    testing::Values(
        ParseCase{"plain_lines", "[Settings]\nTabSize=4\nLeft=50\n", true,
                  {{"Settings/TabSize", "4"}, {"Settings/Left", "50"}}},
        ParseCase{"blanks_around_keys_and_values", "[ Paths ]\n  Path1 =  /a b  \n", true,
                  {{"Paths/Path1", "/a b"}}},
        ParseCase{"semicolon_and_comma_kept", "[Paths]\nPath1=/a;b\nPath2=x,y\n", true,
                  {{"Paths/Path1", "/a;b"}, {"Paths/Path2", "x,y"}}},
        ParseCase{"quotes_dropped", "[S]\na=\" x \"\nb='y'\nc=\"z\n", true,
                  {{"S/a", " x "}, {"S/b", "y"}, {"S/c", "\"z"}}},
        ParseCase{"comments_and_line_ends", "; note\r\n[S]\r\na=1\rb=2\n\n", true,
                  {{"S/a", "1"}, {"S/b", "2"}}},
        ParseCase{"bytes_of_no_utf8_kept", "[S]\na=bad\xff\xfe\nb=caf\xc3\xa9\n", true,
                  {{"S/a", QString::fromStdU16String(u"bad\xdcff\xdcfe")},
                   {"S/b", QStringLiteral("caf\u00e9")}}},
        ParseCase{"first_of_a_key_counts", "[S]\na=1\na=2\n", true, {{"S/a", "1"}}},
        ParseCase{"damaged_lines_skipped", "k=before\n[S]\nno equals\n=v\na=1\n[broken\nb=2\n",
                  false, {{"S/a", "1"}, {"broken/b", "2"}}},
        // Found by the fuzzer: a "/" in a name made a section or key that QSettings splits.
        ParseCase{"slash_in_a_name_skipped", "[/x]\na=1\n[S]\nk/j=2\nc=3\n", false,
                  {{"S/c", "3"}}}),
    testsupport::CaseName());

TEST(ProfileFormat, ValuesThatWouldNotReadBackAreQuotedAndLineBreaksEndThem)
{
    const QSettings::SettingsMap values{
        {"S/lead", " x"}, {"S/quote", "'y'"}, {"S/plain", "a=b;c"}, {"S/break", "one\ntwo"}};
    // The map sorts its keys, so "break" comes first. Blanks at the start and a value already in
    // quotes get double quotes around them; "=" and ";" need none.
    EXPECT_EQ(ProfileFormat::Compose(values),
              "[S]\nbreak=one\nlead=\" x\"\nplain=a=b;c\nquote=\"'y'\"\n");
}

} // namespace
