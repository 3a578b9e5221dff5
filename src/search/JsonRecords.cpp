/*
 * Writes search results as JSON records, each appended to the caller's string as one line. Paths
 * and texts all pass through AppendJsonData, which picks plain text or base64 for each value by
 * itself. Matching and context lines share one opening part, which their writers then complete.
 * The only state is the running total that each file's end record adds to and the summary prints,
 * so the summary belongs after the last end record. Nothing here locks, so threads must not write
 * end records through one object at the same time.
 */
#include "search/JsonRecords.h"

#include "platform/TextEncoding.h"
#include "search/AppendDecimal.h"
#include "search/MemberPath.h"

namespace search {
namespace {

// Valid UTF-8 that JSON can carry: no surrogates, which the decoder of a UTF-16 file may leave.
bool IsJsonText(std::string_view bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = platform::Utf8Sequence(at, end, codePoint);
        // A length of 0 is taken as a broken sequence. Either case makes the caller fall back to
        // base64.
        if (length == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

// Expects text that IsJsonText accepted, since bytes from 0x80 up are copied unchanged. Line feeds
// are escaped, which keeps a record on one line.
void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20) {
                out.append("\\u00").push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 0xF]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void AppendBase64(std::string& out, std::string_view bytes)
{
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.push_back('"');
    // Three bytes make four digits, and "=" fills the places of missing ones. The single byte 0x41
    // gives the group 0x410000, whose first two digits are both 16, so "QQ==" is written; no bytes
    // give an empty string.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kDigits[(group >> 18) & 63]);
        out.push_back(kDigits[(group >> 12) & 63]);
        out.push_back(left > 1 ? kDigits[(group >> 6) & 63] : '=');
        out.push_back(left > 2 ? kDigits[group & 63] : '=');
    }
    out.push_back('"');
}

// A member of an archive also gives the archive (the path of what holds it) and its name in
// it apart: "a.zip{in/b.txt}" is member "in/b.txt" of archive "a.zip".
void AppendPath(std::string& out, std::string_view path)
{
    out.append("\"path\":");
    AppendJsonData(out, path);
    const std::vector<MemberPathParts> splits = MemberPathSplits(path);
    if (splits.empty())
        return;
    // The last member of the first split is the one named apart from its archive.
    const std::string& member = splits.front().members.back();
    out.append(",\"archive\":");
    // The 2 stands for the braces around the member: "a.zip{in/b.txt}" has 15 bytes and the member
    // 8, which leaves the 5 of "a.zip".
    AppendJsonData(out, path.substr(0, path.size() - member.size() - 2));
    out.append(",\"member\":");
    AppendJsonData(out, member);
}

} // namespace

void AppendJsonData(std::string& out, std::string_view bytes)
{
    // Decided anew for each value, so one record may hold its path as text and its line as bytes.
    if (IsJsonText(bytes)) {
        out.append("{\"text\":");
        AppendEscaped(out, bytes);
    } else {
        out.append("{\"bytes\":");
        AppendBase64(out, bytes);
    }
    out.push_back('}');
}

void JsonRecords::AppendBegin(std::string& out, std::string_view path)
{
    out.append("{\"type\":\"begin\",\"data\":{");
    AppendPath(out, path);
    out.append("}}\n");
}

// The line's text goes with its line end, as rg gives it.
void JsonRecords::AppendLine(std::string& out, const char* type, std::string_view path,
                             std::int64_t line, std::string_view text,
                             std::optional<std::uint64_t> offset)
{
    // Leaves the submatches array and two objects open; the caller must finish the record with
    // "]}}" and a line feed.
    out.append("{\"type\":\"").append(type).append("\",\"data\":{");
    AppendPath(out, path);
    out.append(",\"lines\":");
    // The line feed is added before the choice of encoding, so a line in base64 contains it too.
    // As it comes last, the match offsets still hold.
    AppendJsonData(out, std::string(text) + '\n');
    out.append(",\"line_number\":");
    AppendDecimal(out, static_cast<std::uint64_t>(line) + 1);
    // An unknown offset leaves the field out instead of writing null.
    if (offset) {
        out.append(",\"absolute_offset\":");
        AppendDecimal(out, *offset);
    }
    out.append(",\"submatches\":[");
}

void JsonRecords::AppendMatch(std::string& out, std::string_view path, std::int64_t line,
                              std::string_view text, const MatchSpan* spans, std::size_t spanCount,
                              std::optional<std::uint64_t> offset)
{
    AppendLine(out, "match", path, line, text, offset);
    for (std::size_t i = 0; i < spanCount; ++i) {
        const MatchSpan& span = spans[i];
        out.append(i == 0 ? "{\"match\":" : ",{\"match\":");
        // The end is exclusive: a span from 2 to 5 gives three bytes. The span must lie within the
        // text, as substr throws when it begins past the end. A match that cuts a character in two
        // goes out as base64 even if its line is text.
        AppendJsonData(out, text.substr(span.begin, span.end - span.begin));
        out.append(",\"start\":");
        AppendDecimal(out, span.begin);
        out.append(",\"end\":");
        AppendDecimal(out, span.end);
        out.push_back('}');
    }
    out.append("]}}\n");
}

void JsonRecords::AppendContext(std::string& out, std::string_view path, std::int64_t line,
                                std::string_view text, std::optional<std::uint64_t> offset)
{
    AppendLine(out, "context", path, line, text, offset);
    // A context line closes the array at once, so its submatches are empty.
    out.append("]}}\n");
}

void JsonRecords::AppendStats(std::string& out, const Stats& stats)
{
    out.append("\"stats\":{\"elapsed\":{\"secs\":0,\"nanos\":0,\"human\":\"0.000000s\"},"
               "\"searches\":");
    AppendDecimal(out, stats.searches);
    out.append(",\"searches_with_match\":");
    // The same count fills both fields, so each says how many end records went into these numbers.
    AppendDecimal(out, stats.searches);
    out.append(",\"bytes_searched\":");
    AppendDecimal(out, stats.bytes);
    out.append(",\"bytes_printed\":0,\"matched_lines\":");
    AppendDecimal(out, stats.matchedLines);
    out.append(",\"matches\":");
    AppendDecimal(out, stats.matches);
    out.push_back('}');
}

void JsonRecords::AppendEnd(std::string& out, std::string_view path, std::uint64_t bytes,
                            std::uint64_t matchedLines, std::uint64_t matches)
{
    // The file's own record counts as one search, while the same numbers go into the total. A
    // second call for one file would count it twice in the summary.
    const Stats stats{1, bytes, matchedLines, matches};
    m_total.searches += 1;
    m_total.bytes += bytes;
    m_total.matchedLines += matchedLines;
    m_total.matches += matches;
    out.append("{\"type\":\"end\",\"data\":{");
    AppendPath(out, path);
    out.append(",\"binary_offset\":null,");
    AppendStats(out, stats);
    out.append("}}\n");
}

// Only reads the total and does not reset it, so an object used for another search would carry the
// old counts along.
void JsonRecords::AppendSummary(std::string& out) const
{
    out.append("{\"type\":\"summary\",\"data\":{\"elapsed_total\":{\"secs\":0,\"nanos\":0,"
               "\"human\":\"0.000000s\"},");
    AppendStats(out, m_total);
    out.append("}}\n");
}

} // namespace search
