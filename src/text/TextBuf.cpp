/*
 * Fills the buffer from a file through a TextLoader, hands out views of its lines and writes them
 * to disk again. Load empties the buffer first, then takes over the loader's lines with the
 * encoding and tail bytes that WriteLines puts back. WriteFileRows goes around the lines and
 * copies bytes from the loaded file itself, so it depends on the name Load records. Both writers
 * commit their output only when no write failed and no cancel was seen.
 */
#include "text/TextBuf.h"

#include "platform/ByteScan.h"
#include "platform/FileReader.h"
#include "platform/FileWriter.h"
#include "platform/TextConverter.h"
#include "search/TextStart.h"
#include "search/MemberText.h"
#include "search/SearchProblem.h"
#include "text/Progress.h"
#include "text/TextLoader.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace text {
namespace {

constexpr char kSaveCancelled[] = "the save was cancelled";

// The progress of work given none: no meter, the notices shown on the calling thread.
class NoMeter : public Progress {
public:
    void SetMeter(int) override {}
};

} // namespace

CTextBuf::CTextBuf() = default;

CTextBuf::~CTextBuf() = default;

bool CTextBuf::Load(const std::string& path, int tabSize)
{
    return Load(path, tabSize, LoadOptions{});
}

bool CTextBuf::Load(const std::string& path, int tabSize, const LoadOptions& options,
                    Progress* progress)
{
    // A buffer loaded again starts empty: the old lines and the block they lie in go.
    if (m_lines.Count() > 0)
        ++m_revision;
    m_lines = LineStore();
    m_history.Clear();
    m_fileLineEnds = {};
    m_tabSize = tabSize;
    m_maxLineLength = options.maxLineLength;
    // The name stays empty until the load has succeeded, so a failed load does not leave the
    // buffer naming a file it does not hold.
    m_fileName.clear();
    m_loadEnd = LoadEnd::Complete;
    m_loadEndOffset = 0;
    m_loadedSize = 0;
    m_encoding = platform::TextEncoding::Bytes;
    m_detection = {};
    m_fileTail.clear();
    m_decoded = false;
    NoMeter noMeter;
    TextLoader loader(tabSize, options, progress != nullptr ? *progress : noMeter);
    if (!loader.Open(path) || !loader.Load())
        return false;
    m_lines = loader.TakeLines();
    m_text = loader.IsText();
    m_decoded = loader.IsMember();
    m_encoding = loader.Encoding();
    m_detection = loader.Detection();
    m_fileTail = loader.Tail();
    m_loadEnd = loader.End();
    m_loadEndOffset = loader.EndOffset();
    m_loadedSize = loader.Size();
    // Binary rows have no line ends, and a member's text has no file at path to read them from;
    // both keep the default set above. A first line length of 0 falls back to the load's own
    // limit.
    if (m_text && !m_decoded)
        m_fileLineEnds =
            loader.IsOneLineWithoutEnd()
                ? LineEnds{.afterLastLine = false}
                : ReadLineEnds(path, m_encoding,
                               loader.FirstLineLength() != 0
                                   ? static_cast<std::size_t>(loader.FirstLineLength())
                                   : options.maxLineLength);
    m_fileName = path;
    return true;
}

std::string CTextBuf::LoadFailureReason(const std::string& path)
{
    // The file is opened afresh, so the reason describes it as it is now, not as Load met it.
    platform::FileReader file;
    std::string member;
    if (!file.Open(path)) {
        const int error = search::ReadMemberText(path, search::InsideLimits{}, member);
        // With ENOENT the path names no member either, so the plain open's reason is the one to
        // give.
        if (error == ENOENT)
            return file.ErrorText();
        if (error != 0)
            return search::DescribeSearchError(error);
    }
    return file.Size() == 0 && member.empty() ? "the file is empty" : "the file could not be read";
}

bool CTextBuf::IsTextStart(std::string_view start)
{
    // Both sides must look at equally many bytes, or a load and a search could disagree on whether
    // a file is text.
    static_assert(kDetectLength == search::kTextStartLength);
    return search::StartsAsText(start);
}

std::size_t CTextBuf::ExpandTabs(std::string_view source, std::string& target, int tabSize)
{
    // The source must not be a view into the target, whose bytes are overwritten from here on.
    target.clear();
    const auto size = static_cast<std::size_t>(tabSize);
    // The runs between control bytes are copied whole; a line holds few control bytes.
    const char* end = source.data() + source.size();
    for (const char* from = source.data(); from < end;) {
        const char* control = platform::FindControlByte(from, end);
        target.append(from, control);
        if (control == end)
            break;
        // The target's length is the current column, with earlier tabs already expanded. At size 8
        // a tab after 3 bytes adds 5 spaces, after 8 bytes a full 8. A size of 0 would divide by
        // zero.
        if (*control == '\t')
            target.append(size - target.size() % size, ' ');
        else
            target.push_back(' ');
        from = control + 1;
    }
    return target.size();
}

const std::string_view* CTextBuf::GetLinePos(LineIndex index) const
{
    if (index < 0 || index >= m_lines.Count())
        return nullptr;
    return m_lines.At(index);
}

bool CTextBuf::GetLines(LineIndex first, LineIndex n, std::vector<std::string_view>& list) const
{
    list.clear();
    const LineIndex count = m_lines.Count();
    if (count == 0)
        return false;
    first = std::clamp<LineIndex>(first, 0, count - 1);
    const LineIndex last = std::min(first + n, count - 1);
    for (LineIndex index = first; index <= last; ++index)
        list.push_back(m_lines[index]);
    return true;
}

bool CTextBuf::WriteLines(const std::string& path, LineIndex first, LineIndex last,
                          std::string* reason, Progress* progress, const LineEnds& ends) const
{
    NoMeter noMeter;
    Progress& shown = progress != nullptr ? *progress : noMeter;
    first = std::max<LineIndex>(first, 0);
    // This lets last equal the line count; the loop's second bound keeps the index inside the
    // buffer.
    last = std::min(last, m_lines.Count());
    platform::FileWriter file;
    bool written = file.Open(path) && file.Write(platform::ByteOrderMark(m_encoding));
    bool cancelled = false;
    if (written) {
        shown.SetMeter(5);
        int threshold = 0;
        std::string encoded;
        for (LineIndex index = first;
             index <= last && index < m_lines.Count() && written && !cancelled; ++index) {
            const bool ended = ends.afterLastLine || index + 1 < m_lines.Count();
            // The tail belongs behind the buffer's last line, so a range that stops earlier is
            // written without it.
            written = WriteEncoded(file, m_lines[index], encoded)
                      && (!ended || WriteEncoded(file, ends.end, encoded))
                      && (index + 1 < m_lines.Count() || file.Write(m_fileTail));
            // A range of one line would divide by zero here.
            if (last > first) {
                const auto share = static_cast<int>((index - first) * 100 / (last - first));
                if (share > threshold) {
                    shown.SetMeter(share);
                    threshold += 5;
                    cancelled = shown.Cancelled();
                }
            }
        }
        written = written && !cancelled && file.Commit();
        if (written)
            shown.SetMeter(100);
        shown.SetMeter(0);
    }
    if (!written && reason != nullptr)
        *reason = cancelled ? kSaveCancelled : file.Error();
    return written;
}

bool CTextBuf::WriteFileRows(const std::string& path, LineIndex first, LineIndex last,
                             std::string* reason, Progress* progress) const
{
    NoMeter noMeter;
    Progress& shown = progress != nullptr ? *progress : noMeter;
    first = std::max<LineIndex>(first, 0);
    last = std::min(last, m_lines.Count() - 1);
    platform::FileReader in;
    platform::FileWriter out;
    // The source is opened before the output, so a loaded file that has gone leaves the target
    // untouched.
    if (!in.Open(m_fileName)) {
        if (reason != nullptr)
            *reason = in.ErrorText();
        return false;
    }
    const std::uint64_t begin = static_cast<std::uint64_t>(first) * kRowLength;
    // The last row may be short: rows 1 to 2 of a 200-byte file are bytes 80 up to 200, not 240.
    const std::uint64_t end =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(last + 1) * kRowLength, in.Size());
    bool written = out.Open(path);
    bool cancelled = false;
    shown.SetMeter(5);
    std::vector<char> block(kTranslateBlock);
    for (std::uint64_t at = begin; written && !cancelled && at < end;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - at));
        const std::size_t got = in.ReadAt(at, block.data(), wanted);
        if (got == 0)
            break; // the file shrank meanwhile: as far as it goes
        written = out.Write({block.data(), got});
        // A read may give less than was wanted; the next one goes on from where it ended.
        at += got;
        // The division holds because the loop is entered only with begin below end. Halfway
        // through the range the meter shows 52.
        shown.SetMeter(static_cast<int>(5 + (at - begin) * 95 / (end - begin)));
        cancelled = shown.Cancelled();
    }
    written = written && !cancelled && out.Commit();
    shown.SetMeter(0);
    if (!written && reason != nullptr)
        *reason = cancelled ? kSaveCancelled : out.Error();
    return written;
}

bool CTextBuf::WriteEncoded(platform::FileWriter& file, std::string_view text,
                            std::string& encoded) const
{
    // Text that was not decoded on loading goes out as it is held, without a copy. Otherwise the
    // caller's string takes the encoded bytes, so that one buffer serves all the lines of a write.
    if (!m_encoding.IsDecoded())
        return file.Write(text);
    encoded.clear();
    platform::TextConverter::Encode(m_encoding, text, encoded);
    return file.Write(encoded);
}

} // namespace text
