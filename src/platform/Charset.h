#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

namespace platform {

// A legacy encoding (Windows-1252, ISO-8859-2, KOI8-R, Shift-JIS, GBK, EUC-KR ...) that ICU
// converts to and from the active code page. One object per encoding for the whole run, found
// by any name ICU knows for it; what is per use (ICU's converter state) is in Decoder.
//
// Text decoded from a legacy encoding keeps every byte: a byte sequence that is no character of
// the encoding, or whose character would be written back as other bytes, becomes one escape per
// byte, U+DC00 + the byte in its three-byte form (ED B0 80 .. ED B3 BF), which no legacy
// encoding decodes to and Encode writes back as the byte. So an unchanged text encodes back to
// the very bytes it was decoded from (in UTF-8; a Windows-1252 code page holds no escape and
// takes '?' for what it cannot show).
class Charset {
public:
    // The charset of a name ICU knows (case and punctuation ignored, as ICU matches aliases),
    // or null. A few names other tools give are taken too ("UHC", "x-sjis").
    static const Charset* Find(std::string_view name);
    // The common legacy encodings, in the order a menu lists them.
    static const std::vector<std::string>& CommonNames();
    // Every encoding ICU converts, by its preferred name, sorted.
    static std::vector<std::string> AvailableNames();

    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;
    ~Charset();

    // The name shown and stored ("windows-1252", "Shift_JIS").
    const std::string& Name() const { return m_name; }
    // One byte for each character and ASCII as itself: such a file is searched by encoding the
    // search text into it, its bytes never decoded.
    bool IsAsciiSingleByte() const { return m_asciiSingleByte; }
    // The case of the encoding's own letters, byte by byte (only for a single-byte encoding;
    // others map every byte to itself).
    unsigned char ToUpper(unsigned char byte) const { return m_upper[byte]; }
    unsigned char ToLower(unsigned char byte) const { return m_lower[byte]; }
    void UpperCaseInPlace(char* bytes, std::size_t length) const;

    // Text of the active code page in this encoding, appended to out: escapes as their bytes,
    // a character the encoding cannot hold as its substitute byte. False when there was such a
    // character (a search text that cannot occur in the file).
    bool Encode(std::string_view text, std::string& out) const;

    // Decodes a stream of bytes piece by piece into text of the active code page.
    class Decoder {
    public:
        explicit Decoder(const Charset& charset);
        ~Decoder();
        Decoder(const Decoder&) = delete;
        Decoder& operator=(const Decoder&) = delete;

        // Appends the text of bytes to out. A character cut at the end waits in the decoder
        // for the next piece, unless last, when its bytes become escapes.
        void Decode(std::string_view bytes, bool last, std::string& out);
        // Decodes without checking that each character encodes back to its bytes: for a search,
        // which only reads the text.
        void SetChecked(bool checked) { m_checked = checked; }
        void Reset();

    private:
        void Emit(const char16_t* units, const int* offsets, std::size_t count,
                  std::string_view source, std::size_t sourceEnd, std::string& out);
        bool EncodesBack(const char16_t* units, std::size_t count, std::string_view bytes);

        const Charset& m_charset;
        UConverter* m_converter;
        UConverter* m_checker;
        bool m_checked = true;
        std::vector<char16_t> m_units;
        std::vector<int> m_offsets;
        std::string m_encoded;
    };

    // The whole text of bytes, decoded and checked.
    std::string Decoded(std::string_view bytes) const;

private:
    Charset(std::string name, std::string converterName);
    void MakeCaseTables();

    std::string m_name;
    std::string m_converterName;
    bool m_asciiSingleByte = false;
    std::array<unsigned char, 256> m_upper{};
    std::array<unsigned char, 256> m_lower{};
};

// Appends the escape that keeps a byte no encoding could decode (U+DC00 + byte) to out, in the
// active code page ('?' in Windows-1252).
void AppendByteEscape(unsigned char byte, std::string& out);
// The byte of the escape at `at` (three bytes before end), or -1 when there is none.
int ByteEscapeAt(const unsigned char* at, const unsigned char* end);

} // namespace platform
