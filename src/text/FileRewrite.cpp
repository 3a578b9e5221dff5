#include "text/FileRewrite.h"

#include "platform/Charset.h"
#include "platform/EncodingDetector.h"
#include "platform/FileReader.h"
#include "text/TextBuf.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

constexpr std::size_t npos = std::string_view::npos;
// As many bytes of a file's start as the text test looks at.
constexpr std::size_t kTextTestLength = 999;

// A block buffer that grows only when one line needs more.
class Buffer {
public:
    char* Data() { return m_data.get(); }
    void Reserve(std::size_t size)
    {
        if (size <= m_capacity)
            return;
        const std::size_t capacity = std::max(size, m_capacity * 2);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_capacity != 0)
            std::memcpy(data.get(), m_data.get(), m_capacity);
        m_data = std::move(data);
        m_capacity = capacity;
    }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

} // namespace

FileRewrite::FileRewrite(LineReplacer& replacer, bool binaryToo,
                         const std::vector<std::uint64_t>* skipped)
    : m_replacer(replacer), m_binaryToo(binaryToo), m_skipped(skipped)
{
}

// Unit 2: the unit at `at` read in the file's byte order.
static unsigned UnitAt(std::string_view text, std::size_t at, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
}

std::size_t FileRewrite::FindLineEnd(std::string_view text, std::size_t from) const
{
    if (m_unit == 1) {
        // Two vector scans: the LF, then a CR before it.
        const std::size_t lf = text.find('\n', from);
        const std::size_t cr = text.substr(0, lf).find('\r', from);
        return cr != npos ? cr : lf;
    }
    for (std::size_t at = from; at + 1 < text.size(); at += 2) {
        const unsigned unit = UnitAt(text, at, m_bigEndian);
        if (unit == '\n' || unit == '\r')
            return at;
    }
    return npos;
}

std::size_t FileRewrite::EndLength(std::string_view text, std::size_t at) const
{
    if (at + m_unit > text.size())
        return 0;
    if (m_unit == 1)
        return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    const bool crLf = UnitAt(text, at, m_bigEndian) == '\r' && at + 3 < text.size()
                      && UnitAt(text, at + 2, m_bigEndian) == '\n';
    return crLf ? 4 : 2;
}

// Where the line after the last complete line end at or after `from` begins (0 when there is
// none). A CR last is no complete end: the next block may bring its LF.
std::size_t FileRewrite::LastLineStart(std::string_view text, std::size_t from) const
{
    std::size_t end = text.size() - text.size() % m_unit;
    if (end >= m_unit) {
        const bool lastIsCr = m_unit == 1 ? text[end - 1] == '\r'
                                          : UnitAt(text, end - 2, m_bigEndian) == '\r';
        if (lastIsCr)
            end -= m_unit;
    }
    while (end >= from + m_unit) {
        const std::size_t at = end - m_unit;
        const unsigned unit = m_unit == 1 ? static_cast<unsigned char>(text[at])
                                          : UnitAt(text, at, m_bigEndian);
        if (unit == '\n' || unit == '\r')
            return end;
        end = at;
    }
    return 0;
}

std::int64_t FileRewrite::CountLines(std::string_view text) const
{
    if (!m_countLines)
        return 0;
    if (m_unit == 1 && text.find('\r') == npos)
        return std::count(text.begin(), text.end(), '\n');
    std::int64_t lines = 0;
    for (std::size_t at = FindLineEnd(text, 0); at != npos;
         at = FindLineEnd(text, at + EndLength(text, at)))
        ++lines;
    return lines;
}

bool FileRewrite::DecodedLine(std::string_view raw)
{
    m_decoded.resize(platform::DecodedLengthBound(raw.size()));
    m_decoded.resize(platform::DecodeUtf16(raw.data(), raw.size(), m_bigEndian, m_decoded.data()));
    return true;
}

void FileRewrite::NoteChosen(std::size_t count)
{
    m_chosen.assign(count, true);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t ordinal = m_ordinal + i;
        if (m_skipped != nullptr && std::binary_search(m_skipped->begin(), m_skipped->end(), ordinal))
            m_chosen[i] = false;
        m_applied += m_chosen[i] ? 1 : 0;
    }
}

FileRewrite::Outcome FileRewrite::OneLine(std::string_view region, std::size_t begin,
                                          std::size_t end, RewriteSink& sink)
{
    const std::string_view raw = region.substr(begin, end - begin);
    const std::string_view ending = region.substr(end, EndLength(region, end));
    std::string_view text = raw;
    if (m_unit == 2) {
        DecodedLine(raw);
        text = m_decoded;
    }
    if (!m_replacer.FindMatches(text, m_matches, m_error))
        return Outcome::BadReplacement;
    if (m_matches.empty()) {
        ++m_line;
        return sink.Keep(region.substr(begin, end - begin + ending.size())) ? Outcome::Done
                                                                            : Outcome::Stopped;
    }
    const std::uint64_t firstOrdinal = m_ordinal;
    NoteChosen(m_matches.size());
    m_ordinal += m_matches.size();
    LineReplacer::Rewrite(text, m_matches, m_chosen, m_rewritten);
    std::string_view newBytes = m_rewritten;
    if (m_unit == 2) {
        m_encoded.clear();
        platform::EncodeUtf16(text, m_bigEndian, m_encoded);
        if (m_encoded != raw) {
            m_error = "a line of it would not be written back as the same bytes";
            return Outcome::NotExact;
        }
        m_encoded.clear();
        platform::EncodeUtf16(m_rewritten, m_bigEndian, m_encoded);
        newBytes = m_encoded;
    }
    const RewriteSink::ChangedLine changed{m_line, text, &m_matches, firstOrdinal, &m_chosen,
                                           raw, newBytes};
    ++m_line;
    return sink.Change(changed) && sink.Keep(ending) ? Outcome::Done : Outcome::Stopped;
}

FileRewrite::Outcome FileRewrite::Region(std::string_view region, std::size_t from,
                                         RewriteSink& sink)
{
    std::size_t pos = from;
    while (pos < region.size()) {
        const std::size_t candidate =
            m_unit == 1 ? m_replacer.NextCandidate(region, pos) : pos;
        if (candidate == npos || candidate >= region.size()) {
            m_line += CountLines(region.substr(pos));
            return sink.Keep(region.substr(pos)) ? Outcome::Done : Outcome::Stopped;
        }
        std::size_t lineStart = candidate;
        while (lineStart > pos && region[lineStart - 1] != '\n' && region[lineStart - 1] != '\r')
            --lineStart;
        const std::string_view before = region.substr(pos, lineStart - pos);
        m_line += CountLines(before);
        if (!sink.Keep(before))
            return Outcome::Stopped;
        std::size_t lineEnd = FindLineEnd(region, lineStart);
        const bool ended = lineEnd != npos;
        if (!ended) // the file's last line, without an end (and half a unit after it in UTF-16)
            lineEnd = region.size() - (region.size() - lineStart) % m_unit;
        if (const Outcome outcome = OneLine(region, lineStart, lineEnd, sink);
            outcome != Outcome::Done)
            return outcome;
        if (!ended) {
            return sink.Keep(region.substr(lineEnd)) ? Outcome::Done : Outcome::Stopped;
        }
        pos = lineEnd + EndLength(region, lineEnd);
    }
    return Outcome::Done;
}

// The file's encoding as the search decides it. Its bytes are matched and written as they are
// (bytes, UTF-8, a legacy encoding that keeps ASCII in single bytes, when the replacement is
// ASCII) or decoded line by line (UTF-16, with or without its mark); other encodings are left
// alone, with the reason in m_error.
bool FileRewrite::TakeEncoding(std::string_view start, bool whole)
{
    const platform::EncodingDetector detector;
    whole = whole && start.size() <= platform::EncodingDetector::kLookedAt;
    m_encoding =
        detector.Detect(start.substr(0, platform::EncodingDetector::kLookedAt), whole).encoding;
    switch (m_encoding.GetForm()) {
    case platform::TextEncoding::Form::Bytes:
    case platform::TextEncoding::Form::Utf8:
    case platform::TextEncoding::Form::Utf16:
        return true;
    case platform::TextEncoding::Form::Utf32:
        m_error = "it is UTF-32 text, which a replace does not rewrite";
        return false;
    case platform::TextEncoding::Form::Legacy:
        break;
    }
    const std::string name = platform::EncodingName(m_encoding);
    if (!m_encoding.GetCharset()->IsAsciiSingleByte()) {
        m_error = "it is " + name + " text, whose bytes a replace does not rewrite";
        return false;
    }
    if (!m_replacer.ReplacementIsAscii()) {
        m_error = "it is " + name + " text, in which the replacement's characters beyond ASCII "
                  "would be other bytes";
        return false;
    }
    m_encoding = platform::TextEncoding::Bytes; // taken byte for byte
    return true;
}

FileRewrite::Outcome FileRewrite::Run(const std::string& path, RewriteSink& sink)
{
    platform::FileReader file;
    if (!file.Open(path)) {
        m_error = file.ErrorText();
        return Outcome::Unreadable;
    }
    m_size = file.Size();
    Buffer buffer;
    std::uint64_t offset = 0;
    std::size_t held = 0;
    std::size_t markLeft = 0; // the mark at the front, kept already
    std::size_t searched = 0; // the bytes held that hold no line end: a long line's so far
    bool first = true;
    for (;;) {
        buffer.Reserve(held + kBlock);
        const std::size_t got = file.ReadAt(offset, buffer.Data() + held, kBlock);
        m_hash.Add({buffer.Data() + held, got});
        offset += got;
        held += got;
        const bool atEnd = got < kBlock;
        const std::string_view text(buffer.Data(), held);
        if (first) {
            first = false;
            if (!TakeEncoding(text, atEnd))
                return Outcome::NotExact;
            markLeft = platform::ByteOrderMark(m_encoding).size();
            if (platform::IsUtf16(m_encoding)) {
                m_unit = 2;
                m_bigEndian = platform::IsBigEndian(m_encoding);
                m_replacer.SetDecodedUtf16(true);
            } else if (!m_binaryToo && !CTextBuf::IsTextStart(text.substr(0, kTextTestLength))) {
                return Outcome::NotText;
            }
            if (!sink.Keep(text.substr(0, markLeft)))
                return Outcome::Stopped;
        }
        const std::size_t cut = atEnd ? held : LastLineStart(text, searched);
        // Without an end, the next look starts near here, so a long line is looked over once
        // (less the last two units: a CR there may have its LF in the next block).
        searched = cut == 0 && held >= 2 * m_unit ? held - 2 * m_unit : 0;
        if (cut > markLeft || atEnd) {
            if (const Outcome outcome = Region(text.substr(0, cut), markLeft, sink);
                outcome != Outcome::Done)
                return outcome;
            markLeft = 0;
            std::memmove(buffer.Data(), buffer.Data() + cut, held - cut);
            held -= cut;
        }
        if (atEnd)
            return Outcome::Done;
    }
}

} // namespace text
