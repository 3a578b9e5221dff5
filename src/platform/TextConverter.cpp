/*
 * Turns the bytes of a UTF-16, UTF-32 or legacy file into text of the active code page, piece by
 * piece, and such text back into bytes. Decode picks the path by the encoding's form; the UTF-16
 * and UTF-32 paths first join what the piece before left in m_pending, then keep back whatever
 * this piece cuts off. The call with last set leaves nothing pending, and Reset has to come before
 * another stream. Encode is static and shares none of this state.
 */
#include "platform/TextConverter.h"

namespace platform {
namespace {

bool IsHighSurrogateAt(const char* at, bool bigEndian)
{
    const auto byte = static_cast<unsigned char>(at[bigEndian ? 0 : 1]);
    return byte >= 0xD8 && byte <= 0xDB;
}

char32_t Utf32At(const unsigned char* at, bool bigEndian)
{
    // Each byte is widened before its shift: as an int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit.
    return bigEndian ? char32_t{at[0]} << 24 | char32_t{at[1]} << 16 | char32_t{at[2]} << 8 | at[3]
                     : char32_t{at[3]} << 24 | char32_t{at[2]} << 16 | char32_t{at[1]} << 8 | at[0];
}

void AppendUtf32(char32_t codePoint, bool bigEndian, std::string& out)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out += static_cast<char>(codePoint >> shift & 0xFF);
    }
}

void EncodeUtf32(std::string_view text, bool bigEndian, std::string& out)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        // An escape must be looked for before ReadCodePoint, which would take its three bytes for
        // text. It stands for one byte of the file, so one byte is written here and not a
        // four-byte unit.
        if (const int byte = ByteEscapeAt(at, end); byte >= 0) {
            out += static_cast<char>(byte);
            at += 3;
            continue;
        }
        char32_t codePoint = 0;
        at += ReadCodePoint(at, end, codePoint);
        AppendUtf32(codePoint, bigEndian, out);
    }
}

} // namespace

TextConverter::TextConverter(TextEncoding encoding, bool checked) : m_encoding(encoding)
{
    // Other forms leave m_decoder null, which is why Reset tests it and Decode uses it under
    // Legacy alone.
    if (encoding.GetForm() != TextEncoding::Form::Legacy)
        return;
    m_decoder = std::make_unique<Charset::Decoder>(*encoding.GetCharset());
    if (!checked)
        m_decoder->SetChecked(false);
}

TextConverter::~TextConverter() = default;

void TextConverter::Reset()
{
    m_pending.clear();
    m_tail.clear();
    if (m_decoder)
        m_decoder->Reset();
}

void TextConverter::Decode(std::string_view bytes, bool last, std::string& out)
{
    switch (m_encoding.GetForm()) {
    case TextEncoding::Form::Utf16:
        DecodeUtf16(bytes, last, out);
        return;
    case TextEncoding::Form::Utf32:
        DecodeUtf32(bytes, last, out);
        return;
    case TextEncoding::Form::Legacy:
        m_decoder->Decode(bytes, last, out);
        return;
    case TextEncoding::Form::Bytes:
    case TextEncoding::Form::Utf8:
        break;
    }
    out.append(bytes);
}

// The bytes behind the cut end of the piece before, which they complete.
std::string_view TextConverter::AfterPending(std::string_view bytes)
{
    if (m_pending.empty())
        return bytes;
    // Joined in a buffer of its own, so that the callers can assign m_pending while they still
    // read the returned view.
    m_joined.assign(m_pending).append(bytes);
    m_pending.clear();
    return m_joined;
}

void TextConverter::DecodeUtf16(std::string_view bytes, bool last, std::string& out)
{
    bytes = AfterPending(bytes);
    const bool bigEndian = m_encoding.IsBigEndian();
    // Of 5 bytes, 4 are whole and the fifth is left over. If bytes 2 and 3 are a high surrogate
    // and more is to come, whole drops to 2 and three bytes wait.
    std::size_t whole = bytes.size() - bytes.size() % 2;
    // The first half of a surrogate pair waits for its second half in the next piece.
    if (!last && whole >= 2 && IsHighSurrogateAt(bytes.data() + whole - 2, bigEndian))
        whole -= 2;
    const std::size_t at = out.size();
    // Room for the worst case first, then cut to what was written: 4 bytes of UTF-16 reserve 6,
    // and two ASCII letters keep 2 of them.
    out.resize(at + DecodedLengthBound(whole));
    out.resize(at + platform::DecodeUtf16(bytes.data(), whole, bigEndian, out.data() + at));
    if (last)
        m_tail.assign(bytes.substr(whole));
    else
        m_pending.assign(bytes.substr(whole));
}

void TextConverter::DecodeUtf32(std::string_view bytes, bool last, std::string& out)
{
    bytes = AfterPending(bytes);
    const bool bigEndian = m_encoding.IsBigEndian();
    const std::size_t whole = bytes.size() - bytes.size() % 4;
    const auto* units = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < whole; i += 4) {
        const char32_t codePoint = Utf32At(units + i, bigEndian);
        // Such a unit has no character to stand for it, so its four bytes are escaped one by one
        // in file order, and EncodeUtf32 writes the same four back.
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            for (std::size_t k = 0; k < 4; ++k)
                AppendByteEscape(units[i + k], out);
        } else {
            AppendCodePoint(codePoint, out);
        }
    }
    if (!last) {
        m_pending.assign(bytes.substr(whole));
        return;
    }
    for (const char byte : bytes.substr(whole))
        AppendByteEscape(static_cast<unsigned char>(byte), out);
}

std::string TextConverter::Decoded(TextEncoding encoding, std::string_view bytes)
{
    std::string text;
    TextConverter converter(encoding);
    converter.Decode(bytes, true, text);
    return text;
}

bool TextConverter::Encode(TextEncoding encoding, std::string_view text, std::string& out)
{
    switch (encoding.GetForm()) {
    case TextEncoding::Form::Utf16:
        EncodeUtf16(text, encoding.IsBigEndian(), out);
        return true;
    case TextEncoding::Form::Utf32:
        EncodeUtf32(text, encoding.IsBigEndian(), out);
        return true;
    case TextEncoding::Form::Legacy:
        return encoding.GetCharset()->Encode(text, out);
    case TextEncoding::Form::Bytes:
    case TextEncoding::Form::Utf8:
        break;
    }
    out.append(text);
    return true;
}

} // namespace platform
