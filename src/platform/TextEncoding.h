#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How a file's text is stored, as the byte-order mark it starts with tells. A file without a
// mark is taken byte for byte in the active code page; a UTF-8 mark is left off the text and
// written back in front of it; a UTF-16 file is decoded into the active code page for the
// search, the view and the edits, and encoded back when lines are written.
enum class TextEncoding { Bytes, Utf8Mark, Utf16LittleEndian, Utf16BigEndian };

// The encoding that the first bytes of a file announce (Bytes when they carry no mark).
TextEncoding EncodingOfStart(std::string_view start);
// The mark a file in the encoding starts with; empty for Bytes.
std::string_view ByteOrderMark(TextEncoding encoding);
bool IsUtf16(TextEncoding encoding);

// UTF-16 text as bytes of the active code page. In UTF-8 a surrogate without its partner is
// written as the three bytes its code point would take (ED A0 80 .. ED BF BF), so that encoding
// gives back the very units; in Windows-1252 a character the code page cannot hold becomes '?'.
// An odd last byte, half a unit, becomes U+FFFD (in Windows-1252 '?').
//
// units holds length bytes of UTF-16 in the given order, without its mark; out needs room for
// DecodedLengthBound(length) bytes. Returns the number of bytes written.
std::size_t DecodeUtf16(const char* units, std::size_t length, bool bigEndian, char* out);
// What DecodeUtf16 writes for the same units, counted without writing.
std::size_t DecodedUtf16Length(const char* units, std::size_t length, bool bigEndian);
constexpr std::size_t DecodedLengthBound(std::size_t length)
{
    return length / 2 * 3 + (length % 2) * 3;
}

// Text of the active code page as UTF-16 units in the given order, appended to out: the way
// back from DecodeUtf16. In UTF-8 a byte that starts no valid sequence stands for its
// Windows-1252 character, as the viewer shows it.
void EncodeUtf16(std::string_view text, bool bigEndian, std::string& out);

// Decoded UTF-16 text as it is printed: in UTF-8 each surrogate without its partner (kept in
// its three-byte form, which is no UTF-8, so that encoding gives back the unit) as U+FFFD,
// which takes as many bytes. The text itself when there is nothing to replace (always in
// Windows-1252, where DecodeUtf16 wrote '?'), otherwise its copy in scratch.
std::string_view PrintableText(std::string_view text, std::string& scratch);

// Writes the UTF-8 form of the code point (1 to 4 bytes) at out; returns the end of it.
char* WriteUtf8(char32_t codePoint, char* out);

// The length of the UTF-8 sequence at `at` and its code point, or 0 when the bytes there start
// no sequence (overlong forms and code points past U+10FFFF included). Surrogates in their
// three-byte form count as sequences: DecodeUtf16 writes a lone one so.
std::size_t Utf8Sequence(const unsigned char* at, const unsigned char* end, char32_t& codePoint);

} // namespace platform
