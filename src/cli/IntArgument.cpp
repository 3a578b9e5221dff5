/*
 * Turns a whole argument into an int, refusing empty text, trailing characters and numbers out of
 * range.
 */
#include "cli/IntArgument.h"

#include <charconv>

namespace cli {

bool ParseIntArgument(const std::string& text, int& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus sign but no plus.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // On "12x" value has already become 12 when false is returned, so callers must not use it
    // after a failure.
    return error == std::errc() && stop == end && begin != end;
}

} // namespace cli
