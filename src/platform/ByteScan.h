#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Vectorised byte loops for the hot paths (the load and the file scan). A control byte is one
// whose unsigned value is below 32.

// First control byte in [begin, end), or end.
const char* FindControlByte(const char* begin, const char* end);

// The first line end in [begin, end): a line feed, a carriage return or a 0x1A, or end. Whether
// a tab or any other control byte stands before it is added to hasTab and hasControl (a tab is
// a control byte too).
const char* FindLineEnd(const char* begin, const char* end, bool& hasTab, bool& hasControl);

// How many bytes of [begin, end) equal the byte.
std::size_t CountByte(const char* begin, const char* end, char byte);

// The lines at the start of [begin, end) (begin a line start) that a reader may pass over by
// their line feeds alone: each ended by a line feed within the run, holding no carriage return
// and no 0x1A, and at most maxLength bytes long (0: any length). Passing stops before the first
// line that is not such a line; resume is where that line begins.
struct PlainLines {
    std::size_t count;
    const char* resume;
};
PlainLines SkipPlainLines(const char* begin, const char* end, std::size_t maxLength);

// First byte from 128 up in [begin, end), or end.
const char* SkipAscii(const char* begin, const char* end);

// Turns every control byte of the run into a space; bytes from 128 up stay.
void ControlBytesToSpaces(char* bytes, std::size_t length);

// Whether the run holds a control byte whose bit is clear in allowed (bit b for byte b).
bool HoldsControlByteBesides(const char* bytes, std::size_t length, std::uint32_t allowed);

// Turns every byte from of the run into to; returns how many there were.
std::size_t ReplaceByte(char* bytes, std::size_t length, char from, char to);

} // namespace platform
