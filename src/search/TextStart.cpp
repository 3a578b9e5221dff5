#include "search/TextStart.h"

#include "platform/ByteScan.h"

namespace search {

bool StartsAsText(std::string_view start)
{
    constexpr std::uint32_t kTextControls = 1u << 9 | 1u << 10 | 1u << 13 | 1u << 26 | 1u << 28;
    const std::string_view looked = start.substr(0, kTextStartLength);
    return !platform::HoldsControlByteBesides(looked.data(), looked.size(), kTextControls);
}

} // namespace search
