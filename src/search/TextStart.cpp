/*
 * Passes a file's first bytes unchanged to the platform's encoding detector, whose verdict is
 * returned.
 */
#include "search/TextStart.h"

#include "platform/EncodingDetector.h"

namespace search {

bool StartsAsText(std::string_view start)
{
    return platform::EncodingDetector::IsTextStart(start);
}

} // namespace search
