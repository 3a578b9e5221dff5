#pragma once

#include <cstddef>

namespace platform {

// Vectorised byte loops for the hot paths (the load and the file scan). A control byte is one
// whose unsigned value is below 32.

// First control byte in [begin, end), or end.
const char* FindControlByte(const char* begin, const char* end);

// How many bytes of [begin, end) equal the byte.
std::size_t CountByte(const char* begin, const char* end, char byte);

// Turns every control byte of the run into a space; bytes from 128 up stay.
void ControlBytesToSpaces(char* bytes, std::size_t length);

} // namespace platform
