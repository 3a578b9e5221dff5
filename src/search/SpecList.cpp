/*
 * Cuts the text of a search's lists into items and turns file specifications into wildcards;
 * QuotedListItem puts quotes round an item that SplitList would otherwise cut at its separators.
 */
#include "search/SpecList.h"

namespace search {
namespace {

constexpr char kQuote = '"';

} // namespace

std::vector<std::string> SplitList(std::string_view list, std::string_view separators)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        std::string item;
        if (list[start] == kQuote) {
            const std::size_t close = list.find(kQuote, start + 1);
            const std::size_t end = close == std::string_view::npos ? list.size() : close;
            item.assign(list.substr(start + 1, end - start - 1));
            start = close == std::string_view::npos ? list.size() : close + 1;
        }
        // Text between a closing quote and the next separator joins the quoted part: with comma
        // and semicolon as separators, "a,b"c;d gives a,bc and d.
        std::size_t end = list.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = list.size();
        item.append(list.substr(start, end - start));
        if (!item.empty())
            items.push_back(std::move(item));
        // With no separator left, end is the list's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return items;
}

std::string QuotedListItem(std::string_view item, std::string_view separators)
{
    if (item.find_first_of(separators) == std::string_view::npos)
        return std::string(item);
    return std::string(1, kQuote).append(item).append(1, kQuote);
}

std::string SpecPattern(std::string_view spec)
{
    std::string pattern(spec);
    if (pattern.starts_with('.'))
        pattern.insert(pattern.begin(), '*');
    return pattern;
}

} // namespace search
