#include "search/SpecList.h"

namespace search {

std::vector<std::string> SplitList(std::string_view list, std::string_view separators)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = list.size();
        if (end > start)
            items.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string SpecPattern(std::string_view spec)
{
    std::string pattern(spec);
    if (pattern.starts_with('.'))
        pattern.insert(pattern.begin(), '*');
    return pattern;
}

} // namespace search
