#include "search/TextStart.h"

#include <algorithm>

namespace search {

bool StartsAsText(std::string_view start)
{
    const std::string_view looked = start.substr(0, kTextStartLength);
    return std::all_of(looked.begin(), looked.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 32 || byte == 9 || byte == 10 || byte == 13 || byte == 26 || byte == 28;
    });
}

} // namespace search
