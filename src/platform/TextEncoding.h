#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Charset;

// How a file's text is stored: as bytes taken as they are (UTF-8, or what is not text), UTF-8
// behind its mark, UTF-16 or UTF-32 in either byte order with or without its mark, or a legacy
// encoding that platform::Charset converts. Every form but Bytes is decoded into the active
// code page for the search, the view and the edits, and encoded back when lines are written;
// the mark, when the file had one, is left off the text and written back in front of it.
// A small value: the legacy encoding is named by its one Charset, which lives as long as the
// program.
class TextEncoding {
public:
    enum class Form : unsigned char { Bytes, Utf8, Utf16, Utf32, Legacy };

    constexpr TextEncoding() = default;
    constexpr TextEncoding(Form form, bool bigEndian, bool mark)
        : m_form(form), m_bigEndian(bigEndian), m_mark(mark)
    {
    }
    explicit constexpr TextEncoding(const Charset* charset)
        : m_form(Form::Legacy), m_charset(charset)
    {
    }

    // The forms a byte-order mark names (each with its mark).
    static const TextEncoding Bytes;
    static const TextEncoding Utf8Mark;
    static const TextEncoding Utf16LittleEndian;
    static const TextEncoding Utf16BigEndian;
    static const TextEncoding Utf32LittleEndian;
    static const TextEncoding Utf32BigEndian;

    Form GetForm() const { return m_form; }
    bool IsBigEndian() const { return m_bigEndian; }
    bool HasMark() const { return m_mark; }
    const Charset* GetCharset() const { return m_charset; }
    // The same encoding with or without its mark.
    TextEncoding WithMark(bool mark) const;
    // Whether the text in memory differs from the file's bytes (every form but Bytes and UTF-8).
    bool IsDecoded() const { return m_form != Form::Bytes && m_form != Form::Utf8; }

    bool operator==(const TextEncoding&) const = default;

private:
    Form m_form = Form::Bytes;
    bool m_bigEndian = false;
    bool m_mark = false;
    const Charset* m_charset = nullptr;
};

inline constexpr TextEncoding TextEncoding::Bytes{};
inline constexpr TextEncoding TextEncoding::Utf8Mark{Form::Utf8, false, true};
inline constexpr TextEncoding TextEncoding::Utf16LittleEndian{Form::Utf16, false, true};
inline constexpr TextEncoding TextEncoding::Utf16BigEndian{Form::Utf16, true, true};
inline constexpr TextEncoding TextEncoding::Utf32LittleEndian{Form::Utf32, false, true};
inline constexpr TextEncoding TextEncoding::Utf32BigEndian{Form::Utf32, true, true};

// The encoding that the first bytes of a file announce by their mark (Bytes when they carry
// none).
TextEncoding EncodingOfStart(std::string_view start);
// The mark a file in the encoding starts with; empty for Bytes, a legacy encoding and a form
// without its mark.
std::string_view ByteOrderMark(TextEncoding encoding);
bool IsUtf16(TextEncoding encoding);
bool IsBigEndian(TextEncoding encoding);

// The name an encoding is given and taken by: "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE",
// "UTF-32BE" or the legacy encoding's name; Bytes is "UTF-8" too. The mark is not part of it.
std::string EncodingName(TextEncoding encoding);
// The encoding of a name (case ignored; "UTF-16" and "UTF-32" are little-endian), without its
// mark; false when no encoding has the name.
bool EncodingNamed(std::string_view name, TextEncoding& encoding);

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

// Appends the code point in the active code page: its UTF-8 form, or its Windows-1252 byte
// ('?' when it has none).
void AppendCodePoint(char32_t codePoint, std::string& out);
// The character of the active code page's text at `at` (before end) and its length in bytes: a
// UTF-8 sequence, a surrogate in its three-byte form included; a byte that starts none stands
// for its Windows-1252 character, as the viewer shows it (in Windows-1252 every byte does).
std::size_t ReadCodePoint(const unsigned char* at, const unsigned char* end, char32_t& codePoint);

// Writes the UTF-8 form of the code point (1 to 4 bytes) at out; returns the end of it.
char* WriteUtf8(char32_t codePoint, char* out);

// The length of the UTF-8 sequence at `at` and its code point, or 0 when the bytes there start
// no sequence (overlong forms and code points past U+10FFFF included). Surrogates in their
// three-byte form count as sequences: DecodeUtf16 writes a lone one so.
std::size_t Utf8Sequence(const unsigned char* at, const unsigned char* end, char32_t& codePoint);

} // namespace platform
