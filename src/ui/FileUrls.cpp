/*
 * Converts between local paths, held as raw bytes, and file URLs. FileUrl escapes byte by byte, so
 * a name in any encoding survives. LocalPathsOfUriList splits a list into lines and passes them to
 * LocalPathOf, which drops the scheme and host and decodes the rest. Entries that name no local
 * path are left out silently.
 */
#include "ui/FileUrls.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ui {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kLocalHost = "localhost";

bool StaysAsItIs(unsigned char byte)
{
    return std::isalnum(byte) != 0 || byte == '-' || byte == '.' || byte == '_' || byte == '~'
        || byte == '/';
}

int HexValue(char digit)
{
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    const std::size_t found = kHexDigits.find(upper);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. A '%' without two hex digits after it is kept as
        // it stands: "100%" stays "100%".
        const bool escaped = text[i] == '%' && i + 2 < text.size();
        const int high = escaped ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            bytes += text[i];
            continue;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    // This form of std::equal also compares the lengths, so a url shorter than the scheme does not
    // match it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
            == std::tolower(static_cast<unsigned char>(y));
    });
}

// "file:///p", "file://localhost/p" and "file:/p" name the local /p.
std::optional<std::string> LocalPathOf(std::string_view url)
{
    constexpr std::string_view kScheme = "file:";
    if (!SameNoCase(url.substr(0, kScheme.size()), kScheme))
        return std::nullopt;
    url.remove_prefix(kScheme.size());
    if (url.starts_with("//")) {
        url.remove_prefix(2);
        const std::size_t slash = url.find('/');
        const std::string_view host = url.substr(0, slash);
        if (slash == std::string_view::npos || !(host.empty() || SameNoCase(host, kLocalHost)))
            return std::nullopt;
        url.remove_prefix(slash);
    }
    if (!url.starts_with('/'))
        return std::nullopt;
    return PercentDecoded(url);
}

} // namespace

std::string FileUrl(std::string_view path)
{
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (StaysAsItIs(byte)) {
            url += c;
            continue;
        }
        url += '%';
        url += kHexDigits[byte >> 4];
        url += kHexDigits[byte & 0xF];
    }
    return url;
}

std::vector<std::string> LocalPathsOfUriList(std::string_view list)
{
    std::vector<std::string> paths;
    while (!list.empty()) {
        const std::size_t end = list.find_first_of("\r\n");
        std::string_view line = list.substr(0, end);
        // A CR LF is cut at the CR; the LF then yields an empty line, which is skipped.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (std::optional<std::string> path = LocalPathOf(line))
            paths.push_back(std::move(*path));
    }
    return paths;
}

} // namespace ui
