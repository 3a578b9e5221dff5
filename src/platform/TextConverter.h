#pragma once

#include "platform/Charset.h"
#include "platform/TextEncoding.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A file's bytes in its encoding decoded piece by piece into text of the active code page, and
// text encoded back, so that an unchanged text gives back the file's bytes: a lone UTF-16
// surrogate is kept in its three-byte form, a byte of no character of the encoding (a UTF-32
// unit past U+10FFFF or a surrogate included) as its escape (platform::AppendByteEscape), and a
// UTF-16 file's odd last byte apart, as the tail. Bytes and UTF-8 pass unchanged.
class TextConverter {
public:
    // Unchecked, a legacy encoding's characters are taken without making sure that each encodes
    // back to its bytes: for a search, which only reads the text.
    explicit TextConverter(TextEncoding encoding, bool checked = true);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    TextEncoding Encoding() const { return m_encoding; }
    // Appends the text of the next piece of the file's bytes (after its mark) to out. A unit or
    // character cut at a piece's end waits for the next piece; after the last piece one that
    // stays cut becomes escapes, but for a UTF-16 file's odd last byte, which becomes the tail.
    void Decode(std::string_view bytes, bool last, std::string& out);
    // What the last piece held after the text: a UTF-16 file's odd last byte.
    const std::string& Tail() const { return m_tail; }
    // Forgets a piece's cut end and the tail, for a new stream of the same encoding.
    void Reset();

    // The text of bytes in the encoding, whole.
    static std::string Decoded(TextEncoding encoding, std::string_view bytes);
    // Text of the active code page in the encoding, appended to out; false when a character
    // had no bytes in a legacy encoding (written as its substitute).
    static bool Encode(TextEncoding encoding, std::string_view text, std::string& out);

private:
    std::string_view AfterPending(std::string_view bytes);
    void DecodeUtf16(std::string_view bytes, bool last, std::string& out);
    void DecodeUtf32(std::string_view bytes, bool last, std::string& out);

    TextEncoding m_encoding;
    std::unique_ptr<Charset::Decoder> m_decoder;
    std::string m_pending; // the cut end of the last piece
    std::string m_tail;
    std::string m_joined;
};

} // namespace platform
