// The load of any bytes: the text or binary decision, and the line table against the file's
// bytes split by the rules (a UTF-16 file's decoded text, a text file's bytes after a UTF-8
// mark) where the file is read as bytes or as UTF-16 by its mark; AddressSanitizer sees any
// read past the block's end in every encoding.
#include "FuzzInput.h"
#include "MemoryFile.h"

#include "platform/TextEncoding.h"
#include "text/TextBuf.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using text::CTextBuf;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Text unless one of the first 999 bytes is a control byte other than tab, LF, CR, 26, 28.
bool ReferenceIsText(std::string_view bytes)
{
    for (const char c : bytes.substr(0, CTextBuf::kDetectLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 && byte != 9 && byte != 10 && byte != 13 && byte != 26 && byte != 28)
            return false;
    }
    return true;
}

// The lines between CR LF, lone LF, lone CR and the end-of-file code 0x1A (which, at the start
// of a line, ends the load instead).
std::vector<std::string> ReferenceLines(std::string_view bytes)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\x1a') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(bytes[i]);
        }
    }
    return lines;
}

bool HasControlByte(std::string_view line)
{
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 32)
            return true;
    return false;
}

void CheckTextLines(const CTextBuf& buffer, std::string_view bytes, int tabSize)
{
    const std::vector<std::string> expected = ReferenceLines(bytes);
    const text::LineIndex count = buffer.GetLineCount();
    std::string expanded;
    Check(static_cast<std::size_t>(count) <= expected.size());
    for (text::LineIndex i = 0; i < count; ++i) {
        const std::string_view line = *buffer.GetLinePos(i);
        const std::string& source = expected[static_cast<std::size_t>(i)];
        Check(source.size() <= CTextBuf::kMaxLineLength);
        if (tabSize > 0) {
            Check(!HasControlByte(line));
            CTextBuf::ExpandTabs(source, expanded, tabSize);
            Check(line == expanded);
        } else {
            Check(line == source);
        }
    }
}

void CheckBinaryRows(const CTextBuf& buffer, std::string_view bytes)
{
    const text::LineIndex count = buffer.GetLineCount();
    std::size_t offset = 0;
    for (text::LineIndex i = 0; i < count; ++i) {
        const std::string_view row = *buffer.GetLinePos(i);
        Check(row.size() <= CTextBuf::kRowLength
              && (i + 1 == count || row.size() == CTextBuf::kRowLength));
        Check(!HasControlByte(row));
        for (std::size_t j = 0; j < row.size(); ++j) {
            const char original = bytes[offset + j];
            Check(row[j] == (static_cast<unsigned char>(original) < 32 ? ' ' : original));
        }
        offset += row.size();
    }
    Check(offset <= bytes.size());
    Check(buffer.GetLoadEnd() != CTextBuf::LoadEnd::Complete || offset == bytes.size());
}

// The text the load's rules apply to: a UTF-16 file's units after its mark decoded into the
// code page; any other file's bytes. textStart: where a text file's first line starts (after a
// UTF-8 mark).
struct LoadedText {
    std::string bytes;
    std::size_t textStart = 0;
};

LoadedText ReferenceText(std::string_view file)
{
    const platform::TextEncoding encoding = platform::EncodingOfStart(file.substr(0, 3));
    if (!platform::IsUtf16(encoding))
        return {std::string(file),
                encoding == platform::TextEncoding::Utf8Mark ? std::size_t{3} : std::size_t{0}};
    // An odd last byte is no unit of the text: the buffer keeps it aside, to write it back.
    std::string_view units = file.substr(2);
    units.remove_suffix(units.size() % 2);
    std::string decoded(platform::DecodedLengthBound(units.size()), '\0');
    decoded.resize(platform::DecodeUtf16(units.data(), units.size(),
                                         encoding == platform::TextEncoding::Utf16BigEndian,
                                         decoded.data()));
    return {decoded, 0};
}

// The encodings the reference reads: bytes (UTF-8 among them, behind a mark or not) and UTF-16
// told by its mark. A file detected as another is loaded, but not compared.
bool ReferenceReads(platform::TextEncoding loaded, std::string_view file)
{
    if (platform::IsUtf16(loaded))
        return loaded == platform::EncodingOfStart(file.substr(0, 3));
    return !loaded.IsDecoded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    FuzzInput input(data, size);
    const int tabSize = input.Byte() % (CTextBuf::kMaxTabSize + 2) - 1; // -1 to 16
    const std::string_view bytes = input.Rest();
    file.Assign(bytes);
    CTextBuf buffer;
    const bool loaded = buffer.Load(file.Path(), tabSize);
    Check(loaded == !bytes.empty());
    if (!loaded || !ReferenceReads(buffer.GetEncoding(), bytes))
        return 0;
    const LoadedText text = ReferenceText(bytes);
    Check(buffer.IsText() == ReferenceIsText(text.bytes));
    if (buffer.IsText())
        CheckTextLines(buffer, std::string_view(text.bytes).substr(text.textStart), tabSize);
    else
        CheckBinaryRows(buffer, text.bytes);
    return 0;
}
