#pragma once

#include "platform/FileReader.h"
#include "platform/EncodingDetector.h"
#include "platform/TextEncoding.h"
#include "text/TextBuf.h"
#include "text/TextLoadPiece.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The lines of a text file as CTextBuf::Load takes them with its default longest line (the
// same line ends, stops, tab expansion and control bytes), handed out one after another while
// the file is read a block at a time into one reused buffer: a tool that goes over every line once needs neither the whole
// file nor a line table in memory, whatever the file's size.
//
// Each block is cut after its last line start and read as one load piece (TextLoadPiece); the
// unfinished line behind the cut moves to the front of the buffer and the next block is read
// behind it. The file is read up to the size it had when it was opened; a file that shrinks
// ends where the reads end.
class LineStream {
public:
    static constexpr std::size_t kBlock = 1 << 20;

    // tabSize and maxLineLength (from 1) as CTextBuf::Load; block is the buffer's size, raised
    // to what the longest line and its end need. Without noticesShown a line too long ends the
    // stream without its notice.
    explicit LineStream(int tabSize, std::size_t block = kBlock,
                        std::size_t maxLineLength = CTextBuf::kMaxLineLength,
                        bool noticesShown = true);

    // How the next Open decides the file's encoding.
    void SetEncodingRules(const platform::EncodingDetector::Rules& rules) { m_encodingRules = rules; }
    // Opens the file and reads its first block. False for a missing or unreadable file and for
    // anything that is not a regular file (ErrorText says why).
    bool Open(const std::string& path);
    // The same for a name in a folder the caller has open (a walk's), without asking the size
    // of a file that one read takes whole.
    bool OpenAt(int directoryFd, const char* name);
    std::string ErrorText() const { return m_file.ErrorText(); }
    // The buffer's size: the most bytes one piece of the stream reads.
    std::size_t Capacity() const { return m_capacity; }
    // The size when the file was opened.
    std::uint64_t Size() const { return m_size; }
    // The load's reading of the file's start (CTextBuf::IsTextStart).
    bool IsText() const { return m_text; }
    // The file's encoding (platform::EncodingDetector). A text file's UTF-8 mark is no part of
    // its first line, as in the viewer's load. A file of a decoded encoding, which the viewer
    // decodes whole, is not streamed: NextLine gives no line of it.
    platform::TextEncoding Encoding() const { return m_encoding; }

    // The next line: a view into the buffer, valid until the next call. False at the end of the
    // load; End says why it ended there, after the notice a load gives for a line too long.
    bool NextLine(std::string_view& line);

    // The line NextLine gave last as its bytes were read (before tabs were expanded and control
    // bytes turned into spaces), followed by the bytes of the lines after it that lie in the
    // buffer (valid until the next call); later lines of one block come later in it.
    std::string_view ReadBytes() const
    {
        const std::uint64_t begin = m_piece->LineBegin();
        return {m_data.get() + begin, static_cast<std::size_t>(m_cut - begin)};
    }
    std::size_t ReadLength() const
    {
        return static_cast<std::size_t>(m_piece->LineEnd() - m_piece->LineBegin());
    }

    // The bytes of the lines not taken yet that lie in the buffer, as read (valid until the
    // next call of NextLine): where a caller looks for the next line it wants, and where in the
    // file they begin.
    std::string_view Unread() const
    {
        const std::uint64_t from = m_ended ? m_cut : m_piece->Position();
        return {m_data.get() + from, static_cast<std::size_t>(m_cut - from)};
    }
    std::uint64_t UnreadOffset() const { return m_dataOffset + (m_ended ? m_cut : m_piece->Position()); }
    // Passes over the lines that end before `at` bytes into Unread() without taking them: they
    // are counted, not expanded. It may stop before a line that NextLine then has to take.
    void SkipBefore(std::size_t at);

    // Closes the file; no more lines come.
    void Close()
    {
        m_file.Close();
        m_ended = true;
    }
    // Whether the buffer holds the end of what is read of the file.
    bool AtLastBlock() const { return m_ended || m_lastPiece; }
    // Whether the stream was made with these values, for a caller that keeps it for the next file.
    bool MadeFor(int tabSize, std::size_t maxLineLength, bool noticesShown) const
    {
        return tabSize == m_tabSize && maxLineLength == m_maxLineLength
               && noticesShown == m_noticesShown;
    }

    CTextBuf::LoadEnd End() const { return m_end; }
    // For an end other than Complete: the offset of the first byte that was not taken.
    std::uint64_t EndOffset() const { return m_endOffset; }
    // The lines handed out so far.
    std::int64_t LineCount() const { return m_lineCount; }

private:
    void Reset();
    bool Start(std::size_t got);
    void ReadBlock();
    std::size_t LastLineStart() const;
    bool Stop(const TextLoadPiece::Stop& stop);

    const int m_tabSize;
    const std::size_t m_maxLineLength;
    const bool m_noticesShown;
    const std::size_t m_capacity;
    std::unique_ptr<char[]> m_data;
    platform::FileReader m_file;
    std::uint64_t m_size = 0;
    std::uint64_t m_fileEnd = 0;     // the file's size at open, lowered when the reads end early
    std::uint64_t m_dataOffset = 0;  // where in the file m_data[0] lies
    std::size_t m_held = 0;          // bytes in the buffer
    std::size_t m_cut = 0;           // the end of the piece being read
    std::size_t m_pieceStart = 0;    // where the next piece begins: past a UTF-8 mark, else 0
    bool m_lastPiece = false;        // the piece ends where the file ends
    std::optional<TextLoadPiece> m_piece;
    bool m_text = true;
    platform::TextEncoding m_encoding = platform::TextEncoding::Bytes;
    platform::EncodingDetector::Rules m_encodingRules;
    bool m_ended = true; // no file open, or the load has ended
    CTextBuf::LoadEnd m_end = CTextBuf::LoadEnd::Complete;
    std::uint64_t m_endOffset = 0;
    std::int64_t m_lineCount = 0;
};

} // namespace text
