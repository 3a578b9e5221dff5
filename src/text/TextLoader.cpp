#include "text/TextLoader.h"

#include "platform/ByteScan.h"
#include "platform/EncodingDetector.h"
#include "platform/TextConverter.h"
#include "platform/MemoryLimit.h"
#include "search/MemberText.h"
#include "text/Progress.h"

#include <algorithm>
#include <new>

namespace text {
namespace {

constexpr int kEndOfFile = 26;
constexpr char kOutOfMemoryNotice[] = "Out of Memory";
// Bytes taken from the file per read: large enough that the system calls do not show, small
// enough that the meter moves on a slow disk and a cancelled load stops soon.
constexpr std::uint64_t kReadBlock = 8 << 20;

} // namespace

TextLoader::TextLoader(int tabSize, const CTextBuf::LoadOptions& options, Progress& progress)
    : m_tabSize(tabSize), m_options(options), m_progress(progress)
{
}

TextLoader::~TextLoader() = default;

bool TextLoader::Open(const std::string& path)
{
    m_readPos = 0;
    m_available = 0;
    m_blockShort = false;
    m_member = !m_file.Open(path) && OpenMember(path);
    if (!m_file.IsOpen())
        return false;
    m_size = m_file.Size();
    if (m_size == 0)
        return true;
    if (!AllocateBlock()) {
        Close();
        return false;
    }
    return true;
}

// A member of an archive or a document's text, decoded whole: its lines are held in memory
// anyway.
bool TextLoader::OpenMember(const std::string& path)
{
    std::string text;
    if (search::ReadMemberText(path, search::InsideLimits{}, text) != 0)
        return false;
    m_file.OpenBytes(std::move(text));
    return true;
}

bool TextLoader::Load()
{
    if (m_size == 0) {
        Close();
        m_data.reset();
        return false;
    }
    DetectEncoding();
    DetectText();
    StartAfterUtf8Mark();
    const std::size_t pieces = LoadPieceCount();
    if (m_text && pieces > 1 && !FirstLineTooLong() && !FewLineEnds())
        LoadTextLinesInPieces(pieces);
    else if (m_text)
        LoadTextLines();
    else if (pieces > 1)
        LoadBinaryLinesInPieces(pieces);
    else
        LoadBinaryLines();
    Close();
    if (m_cancelled) {
        m_lines = LineStore();
        m_data.reset();
        SetMeter(0);
        return false;
    }
    m_lines.AdoptBlock(std::move(m_data), m_size);
    m_lines.Compact();
    return true;
}

LineStore TextLoader::TakeLines()
{
    return std::move(m_lines);
}

// A block the file's size or, when memory does not allow that, the largest half, quarter ...
// of it that it does: the load then keeps the lines that fit and stops with "Out of Memory".
bool TextLoader::AllocateBlock()
{
    for (std::uint64_t size = m_size;; size /= 2) {
        m_data.reset(new (std::nothrow) char[size]);
        if (m_data) {
            platform::AdviseHugePages(m_data.get(), size);
            m_blockShort = size < m_size;
            m_size = size;
            return true;
        }
        if (size <= kReadBlock)
            return false;
    }
}

void TextLoader::Close()
{
    m_file.Close();
    m_size = std::min(m_size, m_available);
}

void TextLoader::DetectEncoding()
{
    const std::size_t looked = platform::EncodingDetector::kLookedAt;
    EnsureAvailable(looked);
    const auto start = static_cast<std::size_t>(std::min<std::uint64_t>(m_available, looked));
    m_detection = platform::EncodingDetector(m_options.encoding)
                      .Detect({m_data.get(), start}, m_available >= m_size);
    m_encoding = m_detection.encoding;
    if (m_encoding.IsDecoded())
        DecodeBlock();
}

// Replaces the block by the text of the file's bytes after the mark, read whole first; a block
// cut short by memory stays short. Without room for the text nothing is loaded.
void TextLoader::DecodeBlock()
{
    const std::size_t markLength = platform::ByteOrderMark(m_encoding).size();
    EnsureAvailable(m_size);
    m_file.Close();
    m_fileBytes = m_available;
    const std::string_view bytes(m_data.get() + std::min<std::uint64_t>(markLength, m_available),
                                 static_cast<std::size_t>(m_available - std::min<std::uint64_t>(markLength, m_available)));
    if (platform::IsUtf16(m_encoding)) {
        DecodeUtf16Block(bytes);
        return;
    }
    std::string text;
    platform::TextConverter converter(m_encoding);
    converter.Decode(bytes, true, text);
    if (!TakeDecodedBlock(text.size()))
        return;
    std::copy(text.begin(), text.end(), m_data.get());
}

// The UTF-16 units, counted first so that the text is decoded once into a block of its size;
// an odd last byte is the file's tail.
void TextLoader::DecodeUtf16Block(std::string_view bytes)
{
    const bool bigEndian = platform::IsBigEndian(m_encoding);
    const std::size_t unitBytes = bytes.size() - bytes.size() % 2;
    m_tail.assign(bytes.substr(unitBytes));
    const std::size_t length = platform::DecodedUtf16Length(bytes.data(), unitBytes, bigEndian);
    std::unique_ptr<char[]> units = std::move(m_data);
    if (TakeDecodedBlock(length))
        platform::DecodeUtf16(bytes.data(), unitBytes, bigEndian, m_data.get());
}

// A new block for a decoded text of the length, the load reading from its start; false, with
// nothing to load, when memory has no room for it.
bool TextLoader::TakeDecodedBlock(std::size_t length)
{
    m_data.reset(new (std::nothrow) char[std::max<std::size_t>(length, 1)]);
    if (!m_data) {
        m_size = m_available = 0;
        m_blockShort = false;
        StopLoad(CTextBuf::LoadEnd::OutOfMemory, 0);
        return false;
    }
    m_size = m_available = length;
    m_readPos = 0;
    return true;
}

void TextLoader::DetectText()
{
    EnsureAvailable(CTextBuf::kDetectLength);
    const std::uint64_t length = std::min<std::uint64_t>(m_available, CTextBuf::kDetectLength);
    m_text = CTextBuf::IsTextStart({m_data.get(), static_cast<std::size_t>(length)});
}

// A text file's first line starts after its UTF-8 mark; a binary file's first row holds it, and
// saving the rows writes no second one.
void TextLoader::StartAfterUtf8Mark()
{
    if (m_encoding != platform::TextEncoding::Utf8Mark)
        return;
    if (m_text)
        m_readPos = m_textStart = platform::ByteOrderMark(m_encoding).size();
    else
        m_encoding = platform::TextEncoding::Bytes;
}

// Reads from the file until the first count bytes (or all there are) are in the block. A file
// that shrank since it was opened ends where the reads end, and so does a cancelled load.
bool TextLoader::EnsureAvailable(std::uint64_t count)
{
    count = std::min(count, m_size);
    while (m_available < count && m_file.IsOpen()) {
        const std::uint64_t piece = std::min(kReadBlock, m_size - m_available);
        const std::size_t got =
            Cancelled() ? 0 : m_file.ReadAt(m_available, m_data.get() + m_available, piece);
        if (got == 0) {
            m_size = m_available;
            m_blockShort = false; // the file ends inside the block after all
            break;
        }
        m_available += got;
    }
    return m_available >= count;
}

// Whether the first line is longer than the longest allowed, told from the start of the file
// alone: the one-thread load then stops there, without reading the rest of the file first.
bool TextLoader::FirstLineTooLong()
{
    const std::size_t maxLength = m_options.maxLineLength;
    if (maxLength == 0)
        return false;
    const std::uint64_t scanEnd = LineScanEnd(m_textStart, maxLength);
    if (scanEnd > m_size || !EnsureAvailable(scanEnd))
        return false;
    const char* begin = m_data.get() + m_textStart;
    const char* end = m_data.get() + scanEnd;
    return std::find_if(begin, end, [](char byte) {
               return byte == '\r' || byte == '\n' || byte == kEndOfFile;
           }) == end;
}

// Whether the start of the file holds so few line ends that the lines are long: the pieces
// would then have little to share, and the one-thread load reads each byte once.
bool TextLoader::FewLineEnds() const
{
    constexpr std::uint64_t kSample = 1 << 20;
    constexpr std::size_t kFew = 16;
    const char* begin = m_data.get() + m_textStart;
    const char* end = m_data.get() + std::min(m_available, m_textStart + kSample);
    if (end - begin < static_cast<std::ptrdiff_t>(kSample))
        return false; // a short start tells nothing of the rest
    return platform::CountByte(begin, end, '\n') < kFew && platform::CountByte(begin, end, '\r') < kFew;
}

bool TextLoader::Cancelled()
{
    m_cancelled = m_cancelled || m_progress.Cancelled();
    return m_cancelled;
}

// The next byte of the file, or 26 at the end.
int TextLoader::NextChar()
{
    if (!EnsureAvailable(m_readPos + 1) || m_readPos >= m_size)
        return kEndOfFile;
    return static_cast<unsigned char>(m_data[m_readPos++]);
}

// The next line (without its end) in the file's block; false at the end of the load, or on a
// line over the longest line allowed, after the notice "Input line too long\nLoad aborted!".
bool TextLoader::ReadLine(std::span<char>& line)
{
    const std::uint64_t begin = m_readPos;
    const std::size_t maxLength = m_options.maxLineLength;
    m_lineHasTab = false;
    m_lineHasControl = false;
    for (;;) {
        // The bytes up to the line end are passed in bulk, noting the control bytes among them.
        EnsureAvailable(m_readPos + 1);
        const std::uint64_t scanEnd = std::min(m_available, LineScanEnd(begin, maxLength));
        const char* from = m_data.get() + std::min(m_readPos, scanEnd);
        m_readPos = platform::FindLineEnd(from, m_data.get() + scanEnd, m_lineHasTab,
                                          m_lineHasControl)
                    - m_data.get();
        if (IsOverLong(m_readPos - begin, maxLength)) {
            StopLoad(CTextBuf::LoadEnd::LineTooLong, begin);
            return false;
        }
        if (m_readPos == m_available && m_available < m_size)
            continue;
        const std::uint64_t end = m_readPos;
        const int byte = NextChar(); // a line end, or 26 at the end of the file
        if (byte == kEndOfFile && EndsLoad(begin, end))
            return false;
        if (begin == m_textStart && byte != kEndOfFile)
            m_firstLineLength = end - begin;
        m_oneLineWithoutEnd = begin == m_textStart && byte == kEndOfFile && m_readPos == end
                              && end == m_size && !m_blockShort;
        if (byte == '\r')
            SkipLineFeed();
        line = {m_data.get() + begin, static_cast<std::size_t>(end - begin)};
        return true;
    }
}

// Whether the end-of-file code met at end, after a line that began at begin, ends the load: at
// the start of a line it does, and where the bytes that memory could hold run out (the line cut
// there is not kept). Only a 0x1A with more of the file after it is a stop worth telling.
bool TextLoader::EndsLoad(std::uint64_t begin, std::uint64_t end)
{
    const bool markByte = m_readPos > end;
    if (!markByte && m_blockShort) {
        StopLoad(CTextBuf::LoadEnd::OutOfMemory, begin);
        return true;
    }
    if (end != begin)
        return false;
    if (markByte && m_readPos < m_size)
        StopLoad(CTextBuf::LoadEnd::EndMark, end);
    return true;
}

void TextLoader::StopLoad(CTextBuf::LoadEnd reason, std::uint64_t offset)
{
    m_loadEnd = reason;
    m_loadEndOffset = offset;
    if (!m_options.noticesShown)
        return;
    if (reason == CTextBuf::LoadEnd::LineTooLong && m_options.longLineNoticeShown)
        m_progress.Notice(CTextBuf::kLongLineNotice);
    else if (reason == CTextBuf::LoadEnd::OutOfMemory)
        m_progress.Notice(kOutOfMemoryNotice);
}

// A line feed right after a carriage return belongs to the same line end.
void TextLoader::SkipLineFeed()
{
    EnsureAvailable(m_readPos + 1);
    if (m_readPos < m_size && m_data[m_readPos] == '\n')
        ++m_readPos;
}

void TextLoader::TakeTextLine(std::span<char> line)
{
    if (m_tabSize > 0 && m_lineHasTab) {
        CTextBuf::ExpandTabs({line.data(), line.size()}, m_expanded, m_tabSize);
        m_lines.AppendCopy(m_expanded);
        return;
    }
    if (m_tabSize > 0 && m_lineHasControl)
        platform::ControlBytesToSpaces(line.data(), line.size());
    m_lines.AppendInPlace({line.data(), line.size()});
}

// Room for about this many lines, never more than the file could hold (a line per byte) or
// than half the memory the block leaves: a guess from a sample can be wildly off (a file of
// line ends followed by a hole). Should the room be refused, or the guess be short, the table
// grows from what is really read.
void TextLoader::ReserveLines(double estimate)
{
    const double byFile = static_cast<double>(m_size) + 1;
    const double memoryLeft =
        static_cast<double>(platform::MemoryLimit()) - static_cast<double>(m_size);
    const double byMemory = std::max(0.0, memoryLeft / sizeof(std::string_view) / 2);
    try {
        m_lines.Reserve(static_cast<LineIndex>(std::min({estimate, byFile, byMemory})));
    } catch (const std::bad_alloc&) {
    }
}

// Sizes the view table from the line ends in the bytes read so far, scaled to the whole file,
// with a little room for a file whose later lines are shorter.
void TextLoader::ReserveTextLines()
{
    if (m_available == 0)
        return; // nothing was there to read after all: no sample to scale
    const char* begin = m_data.get();
    const auto sample = static_cast<double>(m_available);
    auto ends = static_cast<double>(platform::CountByte(begin, begin + m_available, '\n'));
    if (ends == 0)
        ends = static_cast<double>(platform::CountByte(begin, begin + m_available, '\r'));
    const double estimate = (ends + 1) * static_cast<double>(m_size) / sample;
    ReserveLines(estimate * 1.03 + 64);
}

void TextLoader::LoadTextLines()
{
    SetMeter(0);
    TakeTextLines();
    SetMeter(100);
    SetMeter(0);
}

// The lines of LoadTextLines, read from where the read position stands.
void TextLoader::TakeTextLines()
{
    ReserveTextLines();
    int threshold = 0;
    std::span<char> line;
    try {
        while (ReadLine(line)) {
            TakeTextLine(line);
            if (ShareConsumed() > threshold) {
                SetMeter(threshold + 5);
                threshold += 10;
                if (Cancelled())
                    return;
            }
        }
    } catch (const std::bad_alloc&) {
        StopLoad(CTextBuf::LoadEnd::OutOfMemory,
                 static_cast<std::uint64_t>(line.data() - m_data.get()));
    }
}

// The next row of at most 80 bytes, control bytes turned into spaces; false at the end.
bool TextLoader::ReadChunk(std::span<char>& row)
{
    EnsureAvailable(m_readPos + CTextBuf::kRowLength);
    const std::uint64_t length =
        std::min<std::uint64_t>(CTextBuf::kRowLength, m_available - m_readPos);
    if (length == 0)
        return false;
    row = {m_data.get() + m_readPos, static_cast<std::size_t>(length)};
    platform::ControlBytesToSpaces(row.data(), row.size());
    m_readPos += length;
    return true;
}

void TextLoader::LoadBinaryLines()
{
    SetMeter(0);
    TakeBinaryLines();
    SetMeter(100);
    SetMeter(0);
}

// The rows of LoadBinaryLines, read from where the read position stands.
void TextLoader::TakeBinaryLines()
{
    const std::uint64_t rowLength = CTextBuf::kRowLength;
    ReserveLines(static_cast<double>((m_size + rowLength - 1) / rowLength));
    int threshold = 0;
    std::span<char> row;
    try {
        while (ReadChunk(row)) {
            m_lines.AppendInPlace({row.data(), row.size()});
            if (ShareConsumed() > threshold) {
                threshold += 5;
                SetMeter(threshold);
                if (Cancelled())
                    return;
            }
        }
        if (m_blockShort)
            StopLoad(CTextBuf::LoadEnd::OutOfMemory, m_readPos);
    } catch (const std::bad_alloc&) {
        StopLoad(CTextBuf::LoadEnd::OutOfMemory, m_readPos - row.size());
    }
}

int TextLoader::ShareConsumed() const
{
    return m_size == 0 ? 100 : static_cast<int>(m_readPos * 100 / m_size);
}

void TextLoader::SetMeter(int percent)
{
    m_progress.SetMeter(percent);
}

} // namespace text
