/*
 * Turns filter values from the user's text into numbers and back, and sums up a set of filters as
 * a caption. The parsers return false on bad input and write their result only on success. Sizes
 * and ages share one number reader and are scaled by tables of units. Their formatters take the
 * largest unit that divides the value evenly, so nothing is rounded, and the caption is put
 * together from the formatters' texts.
 */
#include "search/FilterValues.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <vector>

namespace search {
namespace {

struct Unit {
    char letter;
    std::uint64_t size;
};

// Both tables run from the largest unit to the smallest, because the formatters stop at the first
// one that divides evenly.
constexpr Unit kSizeUnits[] = {{'G', 1ull << 30}, {'M', 1ull << 20}, {'K', 1ull << 10}};
constexpr Unit kAgeUnits[] = {{'w', 7 * 86400}, {'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};

// The whole number at the start of text; false when there is none or it overflows. text is
// left at what follows it.
bool TakeNumber(std::string_view& text, std::uint64_t& number)
{
    // For an unsigned number from_chars takes neither a sign nor leading space, so "-5" and " 5"
    // fail here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

bool ParseSize(std::string_view text, std::uint64_t& bytes)
{
    std::uint64_t number = 0;
    if (!TakeNumber(text, number) || number == 0)
        return false;
    std::uint64_t unit = 1;
    if (!text.empty()) {
        for (const Unit& candidate : kSizeUnits)
            if (Upper(text.front()) == candidate.letter)
                unit = candidate.size;
        // The unit letter goes first, so "10KiB" leaves "iB" for the check below, while "10B"
        // keeps the unit 1.
        if (unit > 1)
            text.remove_prefix(1);
        if (text == "iB" || text == "ib" || text == "B" || text == "b")
            text = {};
    }
    // Dividing the limit avoids a product that wraps: with G the greatest number taken is
    // 17179869183. Text still left over, as in "1.5M", fails too.
    if (!text.empty() || number > UINT64_MAX / unit)
        return false;
    bytes = number * unit;
    return true;
}

std::string FormatSize(std::uint64_t bytes)
{
    // 2048 gives "2K", but 1536 is no whole number of K and stays "1536".
    for (const Unit& unit : kSizeUnits)
        if (bytes % unit.size == 0)
            return std::to_string(bytes / unit.size) + unit.letter;
    return std::to_string(bytes);
}

bool ParseAge(std::string_view text, std::int64_t& seconds)
{
    std::uint64_t number = 0;
    // Exactly one character must follow the number, so a bare "7" and "7days" both fail. Unlike in
    // sizes, the letter's case counts.
    if (!TakeNumber(text, number) || number == 0 || text.size() != 1)
        return false;
    for (const Unit& unit : kAgeUnits) {
        if (text.front() == unit.letter) {
            // The limit is that of the signed result, not of the unsigned number read.
            if (number > static_cast<std::uint64_t>(INT64_MAX) / unit.size)
                return false;
            seconds = static_cast<std::int64_t>(number * unit.size);
            return true;
        }
    }
    return false;
}

std::string FormatAge(std::int64_t seconds)
{
    // 5400 gives "90m", as it is no whole number of hours. The spelling may differ from what was
    // parsed: "7d" comes back as "1w".
    for (const Unit& unit : kAgeUnits)
        if (seconds % static_cast<std::int64_t>(unit.size) == 0)
            return std::to_string(seconds / static_cast<std::int64_t>(unit.size)) + unit.letter;
    return std::to_string(seconds) + "s";
}

bool ParseDate(std::string_view text, std::int64_t& seconds)
{
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0;
    int used = 0;
    const std::string copy(text);
    // Each %n stores how far the scan got, so used ends at the last complete part: 10 after a
    // date, 16 after hours and minutes, 19 after seconds.
    const int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2d%n%c%2d:%2d%n:%2d%n", &year, &month,
                                   &day, &used, &separator, &hour, &minute, &used, &second, &used);
    // Comparing used with the length rejects trailing text, such as the last colon of "2026-12-01
    // 14:30:". Four or five fields mean a separator without both hour and minute.
    if (fields < 3 || static_cast<std::size_t>(used) != copy.size()
        || (fields > 3 && separator != ' ' && separator != 'T') || (fields > 3 && fields < 6)
        || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
        || second > 60)
        return false;
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value has mktime work out whether daylight saving time applies at that moment.
    parts.tm_isdst = -1;
    const std::time_t moment = std::mktime(&parts);
    // mktime carries days beyond the month's end over, so February 30 comes back as a day in March
    // and is caught by the changed day.
    if (moment == static_cast<std::time_t>(-1) || parts.tm_mday != day)
        return false;
    seconds = static_cast<std::int64_t>(moment);
    return true;
}

std::string FormatDate(std::int64_t seconds)
{
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&moment, &parts);
    std::string text = std::to_string(parts.tm_year + 1900) + "-" + TwoDigits(parts.tm_mon + 1)
                       + "-" + TwoDigits(parts.tm_mday);
    // Seconds alone also bring in the hour and minute, giving "00:00:05", a form that ParseDate
    // reads.
    if (parts.tm_hour != 0 || parts.tm_min != 0 || parts.tm_sec != 0)
        text += " " + TwoDigits(parts.tm_hour) + ":" + TwoDigits(parts.tm_min);
    if (parts.tm_sec != 0)
        text += ":" + TwoDigits(parts.tm_sec);
    return text;
}

std::string FilterSummary(const FilterCrit& filters)
{
    std::vector<std::string> parts;
    // The two finer settings count only with ignoreFiles on; when both are off, just the one about
    // git is named.
    if (filters.ignoreFiles)
        parts.push_back(!filters.ignoreVcs ? "ignore files but git's"
                        : !filters.ignoreParents ? "ignore files, not the parents'"
                                                 : "ignore files");
    if (filters.hidden)
        parts.push_back("hidden");
    if (filters.followLinks)
        parts.push_back("links");
    // 0 is a real limit here, so only negative depths are passed over.
    if (filters.maxDepth >= 0)
        parts.push_back("at most " + std::to_string(filters.maxDepth) + " deep");
    if (filters.largerThan > 0)
        parts.push_back("larger than " + FormatSize(filters.largerThan));
    if (filters.smallerThan > 0)
        parts.push_back("smaller than " + FormatSize(filters.smallerThan));
    if (filters.changedWithin > 0)
        parts.push_back("changed within " + FormatAge(filters.changedWithin));
    // Compared with 0 rather than tested for being positive, since moments before 1970 are
    // negative.
    if (filters.changedAfter != 0)
        parts.push_back("changed after " + FormatDate(filters.changedAfter));
    if (filters.changedBefore != 0)
        parts.push_back("changed before " + FormatDate(filters.changedBefore));
    if (filters.skipBinary)
        parts.push_back("no binary");
    std::string summary;
    for (const std::string& part : parts)
        summary.append(summary.empty() ? "" : ", ").append(part);
    return summary;
}

} // namespace search
