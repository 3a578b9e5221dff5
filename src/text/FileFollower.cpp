#include "text/FileFollower.h"

#include "platform/TextEncoding.h"
#include "text/TextBuf.h"
#include "text/TextLoadPiece.h"

#include <algorithm>
#include <new>
#include <utility>

namespace text {
namespace {

constexpr char kEndMark = 26;
// How far back from the known end the last line's start is looked for when lines may be of
// any length.
constexpr std::uint64_t kLongestLastLine = 16 << 20;

bool IsLineEnd(char byte)
{
    return byte == '\n' || byte == '\r';
}

std::uint64_t TextStart(const CTextBuf& buffer, std::uint64_t size)
{
    const std::uint64_t mark = platform::ByteOrderMark(buffer.GetEncoding()).size();
    return std::min(size, mark);
}

} // namespace

FileFollower::FileFollower() = default;
FileFollower::~FileFollower() = default;

bool FileFollower::Open(const std::string& path)
{
    Close();
    m_path = path;
    if (!m_file.Open(path))
        return false;
    m_status = platform::StatusOfPath(path);
    return m_status.has_value();
}

void FileFollower::Close()
{
    m_file.Close();
    m_path.clear();
    m_status.reset();
    m_deletedTold = false;
    m_followable = false;
    m_stopped = false;
    m_size = 0;
    m_lastLineStart = 0;
    m_endsWithCr = false;
    m_samples = {};
}

void FileFollower::Loaded(const CTextBuf& buffer)
{
    Adopt(buffer, buffer.GetLoadedSize(), buffer.GetLoadEnd() == CTextBuf::LoadEnd::Complete);
}

// What was written is the file now, to its end.
void FileFollower::Written(const CTextBuf& buffer)
{
    Open(std::string(m_path));
    Adopt(buffer, m_status ? m_status->size : 0, true);
}

// A load that stopped before the file's end shows nothing of what comes after: growth there is
// no change to show.
void FileFollower::Adopt(const CTextBuf& buffer, std::uint64_t size, bool whole)
{
    m_size = size;
    m_samples = ReadSamples(m_size);
    m_stopped = !whole;
    m_followable = m_status && whole && buffer.IsText() && !buffer.GetEncoding().IsDecoded();
    if (m_followable)
        FindLastLine(buffer);
}

// The last line's start is after the last line end; a line end at the very end means the last
// line has ended. An end mark in the last line (which ends a line, or the load) is not
// followed, nor a last line longer than the scan.
void FileFollower::FindLastLine(const CTextBuf& buffer)
{
    const std::uint64_t textStart = TextStart(buffer, m_size);
    const std::size_t longest = buffer.GetMaxLineLength();
    const std::uint64_t reach = longest == 0 ? kLongestLastLine : longest + 2;
    const std::uint64_t from = m_size - std::min(m_size - textStart, reach);
    const std::string bytes = ReadRange(from, m_size);
    m_lastLineStart = m_size;
    m_endsWithCr = false;
    if (bytes.size() != m_size - from) {
        m_followable = false;
        return;
    }
    if (bytes.empty() || IsLineEnd(bytes.back())) {
        m_endsWithCr = !bytes.empty() && bytes.back() == '\r';
        return;
    }
    const std::size_t end = bytes.find_last_of("\r\n");
    if (end == std::string::npos && from != textStart) {
        m_followable = false;
        return;
    }
    const std::size_t start = end == std::string::npos ? 0 : end + 1;
    m_followable = bytes.find(kEndMark, start) == std::string::npos;
    m_lastLineStart = from + start;
}

std::string FileFollower::ReadRange(std::uint64_t begin, std::uint64_t end) const
{
    std::string bytes(static_cast<std::size_t>(end - begin), '\0');
    bytes.resize(m_file.IsOpen() ? m_file.ReadAt(begin, bytes.data(), bytes.size()) : 0);
    return bytes;
}

FileFollower::Samples FileFollower::ReadSamples(std::uint64_t size) const
{
    const std::uint64_t sample = std::min<std::uint64_t>(size, kSampleBytes);
    return {ReadRange(0, sample), ReadRange(size - sample, size)};
}

DiskChange FileFollower::Look()
{
    if (m_path.empty())
        return DiskChange::None;
    const std::optional<platform::FileStatus> now = platform::StatusOfPath(m_path);
    if (!now) {
        if (m_deletedTold)
            return DiskChange::None;
        // The lines stay; the file, which may be large, is let go.
        m_deletedTold = true;
        m_status.reset();
        m_file.Close();
        return DiskChange::Deleted;
    }
    if (!m_status || !now->IsSameFile(*m_status))
        return DiskChange::Replaced;
    if (now->size < m_size)
        return DiskChange::Truncated;
    if (ReadSamples(m_size) != m_samples)
        return DiskChange::Rewritten;
    if (now->size > m_size && !m_stopped)
        return DiskChange::Grown;
    return DiskChange::None;
}

// A file that was shorter than the load looks at to tell text from binary (and from a
// byte-order mark) must still read as the same kind.
bool FileFollower::CanGrow(const CTextBuf& buffer, std::uint64_t size) const
{
    if (!m_followable || m_stopped || size - m_lastLineStart > kMaxGrowth)
        return false;
    if (m_size >= CTextBuf::kDetectLength)
        return true;
    const std::string start = ReadRange(0, std::min<std::uint64_t>(size, CTextBuf::kDetectLength));
    return CTextBuf::IsTextStart(start) == buffer.IsText()
        && platform::EncodingOfStart(start) == buffer.GetEncoding();
}

bool FileFollower::TakeGrowth(CTextBuf& buffer)
{
    const std::optional<platform::FileStatus> now = platform::StatusOfPath(m_path);
    if (!now || !m_status || !now->IsSameFile(*m_status) || now->size < m_size)
        return false;
    if (now->size == m_size)
        return true;
    if (!CanGrow(buffer, now->size))
        return false;
    const std::uint64_t begin = m_lastLineStart;
    const auto wanted = static_cast<std::size_t>(now->size - begin);
    if (wanted > m_growthCapacity) {
        m_growth.reset(new (std::nothrow) char[wanted]);
        m_growthCapacity = m_growth ? wanted : 0;
        if (!m_growth)
            return false;
    }
    char* data = m_growth.get();
    const std::size_t got = m_file.ReadAt(begin, data, wanted);
    if (begin + got <= m_size)
        return begin + got == m_size; // it shrank back meanwhile: the next look tells
    // A line feed after a carriage return that ended the last line belongs to that line end.
    const std::size_t skip = m_endsWithCr && begin == m_size && data[0] == '\n' ? 1 : 0;
    TextLoadPiece piece(data, got, skip, got, buffer.GetTabSize(), buffer.GetMaxLineLength());
    std::uint64_t lastBegin = skip;
    {
        CTextBuf::FileGrowth growth(buffer, m_path);
        bool lastLineAgain = begin < m_size;
        std::string_view line;
        while (piece.TakeLine(line)) {
            if (std::exchange(lastLineAgain, false))
                growth.ReplaceLast(line);
            else
                growth.Append(line);
            lastBegin = piece.LineBegin();
        }
        if (lastLineAgain && piece.FirstStop())
            growth.DropLast();
    }
    m_stopped = piece.FirstStop().has_value() || data[got - 1] == kEndMark;
    m_size = begin + got;
    const char last = data[got - 1];
    m_lastLineStart = IsLineEnd(last) ? m_size : begin + lastBegin;
    m_endsWithCr = last == '\r';
    m_samples = ReadSamples(m_size);
    return true;
}

} // namespace text
