/*
 * Compares the JSON search output byte for byte with the text expected, one object to a line. The
 * first test writes one file's records in their order (begin, context, match, end, summary)
 * through a single records object, since the summary takes no arguments and must get its totals
 * from the earlier calls. The other two cover how bytes that may not be UTF-8 are written and how
 * the path of an archive member is split.
 */
#include "search/JsonRecords.h"

#include <gtest/gtest.h>

namespace {

// One file with a match and a line of context, written as rg --json writes them.
TEST(JsonRecords, WritesTheRecordsOfRipgrepsJson)
{
    search::JsonRecords records;
    std::string out;
    // Spans are byte offsets in the line with the end left out: in "two one one" the two matches
    // lie at 4 to 7 and 8 to 11.
    const search::MatchSpan spans[] = {{4, 7}, {8, 11}};
    records.AppendBegin(out, "/d/a.txt");
    // Line numbers go in counted from 0 and come out counted from 1, so 0 here is line_number 1
    // and the match's 1 is line_number 2.
    records.AppendContext(out, "/d/a.txt", 0, "before");
    records.AppendMatch(out, "/d/a.txt", 1, "two one one", spans, 2);
    // 19 is 7 bytes for "before" and 12 for "two one one", line ends counted; then come one
    // matched line and two matches.
    records.AppendEnd(out, "/d/a.txt", 19, 1, 2);
    records.AppendSummary(out);
    EXPECT_EQ(out,
        "{\"type\":\"begin\",\"data\":{\"path\":{\"text\":\"/d/a.txt\"}}}\n"
        "{\"type\":\"context\",\"data\":{\"path\":{\"text\":\"/d/a.txt\"},\"lines\":{\"text\":"
        "\"before\\n\"},\"line_number\":1,\"submatches\":[]}}\n"
        "{\"type\":\"match\",\"data\":{\"path\":{\"text\":\"/d/a.txt\"},\"lines\":{\"text\":"
        "\"two one one\\n\"},\"line_number\":2,\"submatches\":[{\"match\":{\"text\":\"one\"},"
        "\"start\":4,\"end\":7},{\"match\":{\"text\":\"one\"},\"start\":8,\"end\":11}]}}\n"
        "{\"type\":\"end\",\"data\":{\"path\":{\"text\":\"/d/a.txt\"},\"binary_offset\":null,"
        "\"stats\":{\"elapsed\":{\"secs\":0,\"nanos\":0,\"human\":\"0.000000s\"},\"searches\":1,"
        "\"searches_with_match\":1,\"bytes_searched\":19,\"bytes_printed\":0,"
        "\"matched_lines\":1,\"matches\":2}}}\n"
        "{\"type\":\"summary\",\"data\":{\"elapsed_total\":{\"secs\":0,\"nanos\":0,"
        "\"human\":\"0.000000s\"},\"stats\":{\"elapsed\":{\"secs\":0,\"nanos\":0,"
        "\"human\":\"0.000000s\"},\"searches\":1,\"searches_with_match\":1,"
        "\"bytes_searched\":19,\"bytes_printed\":0,\"matched_lines\":1,\"matches\":2}}}\n");
}

// Text that is valid UTF-8 goes as text, escaped; anything else as its bytes in base64.
TEST(JsonRecords, TextIsEscapedAndOtherBytesGoInBase64)
{
    // The lone surrogate has the three-byte shape of UTF-8 but encodes U+D800, which UTF-8
    // forbids, so it must go as bytes.
    struct Case {
        const char* name;
        std::string bytes;
        std::string json;
    } cases[] = {
        {"plain", "abc", "{\"text\":\"abc\"}"},
        {"escaped", "a\"b\\c\td\x01", "{\"text\":\"a\\\"b\\\\c\\td\\u0001\"}"},
        {"utf8", "caf\xC3\xA9", "{\"text\":\"caf\xC3\xA9\"}"},
        {"latin1", "caf\xE9", "{\"bytes\":\"Y2Fm6Q==\"}"},
        {"lone_surrogate", "\xED\xA0\x80", "{\"bytes\":\"7aCA\"}"},
        {"two_bytes_left", "\xFF\xFE", "{\"bytes\":\"//4=\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        search::AppendJsonData(out, c.bytes);
        EXPECT_EQ(out, c.json);
    }
}

// A member of an archive: its archive and its name in it beside the whole path.
TEST(JsonRecords, AMemberGivesItsArchiveAndNameApart)
{
    // The last brace group is the member and what precedes it the archive:
    // "/d/a.tgz{b.zip}{c.txt}" splits into "/d/a.tgz{b.zip}" and "c.txt".
    struct Case {
        const char* name;
        std::string path;
        std::string json;
    } cases[] = {
        {"file", "/d/a.txt", "{\"type\":\"begin\",\"data\":{\"path\":{\"text\":\"/d/a.txt\"}}}\n"},
        {"member", "/d/a.zip{in/b.txt}",
         "{\"type\":\"begin\",\"data\":{\"path\":{\"text\":\"/d/a.zip{in/b.txt}\"},"
         "\"archive\":{\"text\":\"/d/a.zip\"},\"member\":{\"text\":\"in/b.txt\"}}}\n"},
        {"nested", "/d/a.tgz{b.zip}{c.txt}",
         "{\"type\":\"begin\",\"data\":{\"path\":{\"text\":\"/d/a.tgz{b.zip}{c.txt}\"},"
         "\"archive\":{\"text\":\"/d/a.tgz{b.zip}\"},\"member\":{\"text\":\"c.txt\"}}}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search::JsonRecords records;
        std::string out;
        records.AppendBegin(out, c.path);
        EXPECT_EQ(out, c.json);
    }
}

} // namespace
