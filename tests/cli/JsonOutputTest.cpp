/*
 * Checks the JSON Lines that search --json and find --json write, both for their form and for the
 * places they report. CheckRecords walks the lines once, keeps track of the file that is open,
 * returns the first fault as text and adds a MatchKey for each match record it accepts. One test
 * compares these keys with ripgrep's, sorted because the two programs may visit files in different
 * orders; another compares them with offsets worked out by hand. The last test feeds the checker
 * hand-written records, so that a checker that accepts too much fails too.
 */
#include "support/JsonValue.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testsupport::JsonValue;
using testsupport::RunCommand;
using testsupport::TempDir;
using Kind = JsonValue::Kind;

// What a match record says of where the text is: path, line number, the line's offset in the
// file and each submatch's byte range in the line.
struct MatchKey {
    std::string path;
    std::int64_t line = 0;
    std::int64_t offset = 0;
    // Start and end count bytes from the start of the line, the end excluded: "alpha" behind a
    // tab, an "x" and a space is 3 to 8.
    std::vector<std::pair<std::int64_t, std::int64_t>> submatches;

    // Path and line are enough to put two lists side by side, as a line has one match record
    // however often the text occurs in it. Offset and submatches are left to operator==, so a
    // wrong offset shows as a difference between two keys and not as another order.
    bool operator<(const MatchKey& o) const
    {
        return std::tie(path, line) < std::tie(o.path, o.line);
    }
    bool operator==(const MatchKey&) const = default;
};

// GoogleTest prints the keys through this when a comparison fails, in the form path:3@22 [3,8).
std::ostream& operator<<(std::ostream& out, const MatchKey& key)
{
    out << key.path << ":" << key.line << "@" << key.offset;
    for (const auto& [start, end] : key.submatches)
        out << " [" << start << "," << end << ")";
    return out;
}

// rg's JSON Lines, by its published schema: arbitrary data is {"text": ...} or {"bytes": ...}.
bool IsData(const JsonValue* value)
{
    // Exactly one member is allowed. CheckRecords relies on this when it takes the path from the
    // first member without asking whether that is "text" or "bytes".
    if (value == nullptr || !value->Is(Kind::Object) || value->members.size() != 1)
        return false;
    const JsonValue* text = value->Member("text");
    const JsonValue* bytes = value->Member("bytes");
    return (text != nullptr && text->Is(Kind::String)) || (bytes != nullptr && bytes->Is(Kind::String));
}

// A null pointer counts as no number, so the result of a member lookup can be passed straight in
// and a missing field fails like one of the wrong type.
bool IsNumber(const JsonValue* value)
{
    return value != nullptr && value->Is(Kind::Number);
}

bool IsDuration(const JsonValue* value)
{
    return value != nullptr && IsNumber(value->Member("secs")) && IsNumber(value->Member("nanos"))
           && value->Member("human") != nullptr && value->Member("human")->Is(Kind::String);
}

bool IsStats(const JsonValue* stats)
{
    if (stats == nullptr || !IsDuration(stats->Member("elapsed")))
        return false;
    for (const char* field : {"searches", "searches_with_match", "bytes_searched", "bytes_printed",
                              "matched_lines", "matches"})
        if (!IsNumber(stats->Member(field)))
            return false;
    return true;
}

// The records checked one by one and in order (each file's lines between its begin and its end,
// the summary last); the first fault found, or empty. keys gets every match's place.
std::string CheckRecords(const std::string& lines, std::vector<MatchKey>& keys)
{
    std::istringstream in(lines);
    std::string open; // the path of the file whose begin came last, until its end
    bool summary = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string where = "record " + std::to_string(++number) + ": ";
        const std::optional<JsonValue> record = testsupport::ParseJson(line);
        if (!record || !record->Is(Kind::Object))
            return where + "no JSON object";
        const JsonValue* type = record->Member("type");
        const JsonValue* data = record->Member("data");
        if (type == nullptr || !type->Is(Kind::String) || data == nullptr || !data->Is(Kind::Object))
            return where + "no type and data";
        // The summary closes the stream: even a well-formed record behind it is a fault.
        if (summary)
            return where + "after the summary";
        const std::string& kind = type->text;
        if (kind == "summary") {
            // If open still holds a path here, a begin had no end. This is where a file left open
            // is found when the summary follows.
            if (!open.empty() || !IsDuration(data->Member("elapsed_total")) || !IsStats(data->Member("stats")))
                return where + "a summary out of place or without its fields";
            summary = true;
            continue;
        }
        const JsonValue* path = data->Member("path");
        if (!IsData(path))
            return where + "no path";
        // The string is taken as the record spells it and "bytes" is not decoded; begin, end and
        // the lines between them only have to agree with one another.
        const std::string& name = path->members.begin()->second.text;
        if (kind == "begin") {
            if (!open.empty())
                return where + "a begin inside " + open;
            open = name;
        } else if (kind == "end") {
            const JsonValue* binary = data->Member("binary_offset");
            // The member has to be present even when there is no offset to give: a JSON null
            // passes, a missing binary_offset does not.
            if (open != name || binary == nullptr || !(binary->Is(Kind::Null) || binary->Is(Kind::Number))
                || !IsStats(data->Member("stats")))
                return where + "an end out of place or without its fields";
            open.clear();
        } else if (kind == "match" || kind == "context") {
            const JsonValue* lineNumber = data->Member("line_number");
            const JsonValue* submatches = data->Member("submatches");
            if (open != name || !IsData(data->Member("lines")) || lineNumber == nullptr
                || !(lineNumber->Is(Kind::Number) || lineNumber->Is(Kind::Null))
                || !IsNumber(data->Member("absolute_offset")) || submatches == nullptr
                || !submatches->Is(Kind::Array))
                return where + "a line out of place or without its fields";
            MatchKey key{name, lineNumber->number, data->Member("absolute_offset")->number, {}};
            for (const JsonValue& sub : submatches->items) {
                if (!IsData(sub.Member("match")) || !IsNumber(sub.Member("start"))
                    || !IsNumber(sub.Member("end")))
                    return where + "a submatch without its fields";
                key.submatches.emplace_back(sub.Member("start")->number, sub.Member("end")->number);
            }
            // Context lines pass through the same checks as matches but give no key, since the
            // tests compare matches alone.
            if (kind == "match")
                keys.push_back(key);
        } else {
            return where + "an unknown type " + kind;
        }
    }
    // Input without a single record ends here too and gives "no summary", so a tool that printed
    // nothing does not pass.
    return summary ? std::string() : "no summary";
}

// search --json reads as rg --json reads, and says what rg --json -F says of the same literal
// in the same tree: the same files, lines, line offsets and match offsets.
TEST(JsonOutput, AgreesWithRipgrepOnALiteral)
{
    if (!std::filesystem::exists("/usr/bin/rg"))
        GTEST_SKIP() << "ripgrep is not installed (scripts/deps installs it)";
    TempDir dir;
    dir.Write("a.txt", "alpha beta alpha\nnone\n\tx alpha\n");
    dir.Write("sub/b.txt", "first\r\nalphaalpha\r\n");
    // The 3000 bytes and their line feed put the second line at offset 3001, with the match at
    // bytes 4 to 9 of that line.
    dir.Write("sub/deeper/c.md", std::string(3000, 'y') + "\nthe alpha at the end");
    dir.Write("none.txt", "nothing here\n");
    // The accented letter takes two bytes in UTF-8, so the match starts at byte 6; counting
    // characters would give 5.
    dir.Write("caf\xC3\xA9.txt", "caf\xC3\xA9 alpha\n");
    const auto ours = RunCommand(TRAWLIX_CLI_PATH, {"search", "--json", "-r", "-s", "-F", "alpha",
                                                    dir.Path()});
    const auto theirs = RunCommand("/usr/bin/rg", {"--json", "-F", "-s", "alpha", dir.Path()});
    ASSERT_EQ(ours.status, 0) << ours.err;
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    std::vector<MatchKey> ourKeys;
    std::vector<MatchKey> theirKeys;
    EXPECT_EQ(CheckRecords(ours.out, ourKeys), "") << ours.out;
    EXPECT_EQ(CheckRecords(theirs.out, theirKeys), "") << theirs.out;
    // ripgrep searches files in parallel, so the order of its files can change from run to run.
    std::sort(ourKeys.begin(), ourKeys.end());
    std::sort(theirKeys.begin(), theirKeys.end());
    EXPECT_EQ(ourKeys, theirKeys);
    // a.txt has two matching lines, b.txt, c.md and the file with the accented name one each;
    // "alphaalpha" is one record with two submatches. The count also keeps two empty lists from
    // passing as agreement.
    EXPECT_EQ(ourKeys.size(), 5u);
}

// find --json gives each line's offset with the line ends the viewer takes: CR LF, a lone LF, a
// lone CR.
TEST(JsonOutput, FindGivesTheOffsetOfEachLineAfterAnyLineEnd)
{
    TempDir dir;
    const std::string file = dir.Write("ends.txt", "a\rb alpha\r\nc\nalpha\n");
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"find", "--json", "alpha", file});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<MatchKey> keys;
    EXPECT_EQ(CheckRecords(result.out, keys), "") << result.out;
    const std::vector<MatchKey> expected = {{file, 2, 2, {{2, 7}}}, {file, 4, 13, {{0, 5}}}};
    EXPECT_EQ(keys, expected);
}

// The checker itself finds what breaks the schema.
TEST(JsonOutput, TheCheckerFindsFaults)
{
    const std::string begin = "{\"type\":\"begin\",\"data\":{\"path\":{\"text\":\"a\"}}}\n";
    const std::string stats = "\"stats\":{\"elapsed\":{\"secs\":0,\"nanos\":0,\"human\":\"0s\"},"
                              "\"searches\":1,\"searches_with_match\":1,\"bytes_searched\":1,"
                              "\"bytes_printed\":0,\"matched_lines\":1,\"matches\":1}";
    const std::string end = "{\"type\":\"end\",\"data\":{\"path\":{\"text\":\"a\"},"
                            "\"binary_offset\":null," + stats + "}}\n";
    const std::string summary = "{\"type\":\"summary\",\"data\":{\"elapsed_total\":{\"secs\":0,"
                                "\"nanos\":0,\"human\":\"0s\"}," + stats + "}}\n";
    const std::string match = "{\"type\":\"match\",\"data\":{\"path\":{\"text\":\"a\"},\"lines\":"
                              "{\"text\":\"x\\n\"},\"line_number\":1,\"absolute_offset\":0,"
                              "\"submatches\":[{\"match\":{\"text\":\"x\"},\"start\":0,\"end\":1}]}}\n";
    const std::string noOffset = "{\"type\":\"match\",\"data\":{\"path\":{\"text\":\"a\"},\"lines\":"
                                 "{\"text\":\"x\\n\"},\"line_number\":1,\"submatches\":[]}}\n";
    // Each invalid case departs from the valid one in a single way. In match_outside_its_file the
    // path "a" is compared with an open that is still empty, which is why the record is refused.
    const struct {
        const char* name;
        std::string lines;
        bool valid;
    } cases[] = {
        {"whole", begin + match + end + summary, true},
        {"no_summary", begin + match + end, false},
        {"match_outside_its_file", match + begin + end + summary, false},
        {"match_without_offset", begin + noOffset + end + summary, false},
        {"not_json", begin + "{\"type\":\n" + end + summary, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MatchKey> keys;
        EXPECT_EQ(CheckRecords(c.lines, keys).empty(), c.valid);
    }
}

} // namespace
