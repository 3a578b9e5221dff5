#pragma once

#include "platform/FileReader.h"
#include "platform/EncodingDetector.h"
#include "platform/TextEncoding.h"
#include "text/LineStore.h"
#include "text/TextBuf.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class TaskGroup;
}

namespace text {

class Progress;
class TextLoadPiece;

// One load of a file, by the rules CTextBuf describes: made for the load and dropped after it,
// it holds what only the load needs (the open file, the block its bytes are read into, the read
// position, the state of the line being read) while it takes the lines, and hands the buffer
// the lines in their block, the file's mode and encoding and where the load ended.
//
// The meter, the notices of a stop (unless the options keep them quiet) and the question
// whether to stop go to the progress, from the thread that runs the load. A cancelled load
// stops at its next step of the meter or block of the file (a load in pieces: after the step it
// is in) and keeps no line.
class TextLoader {
public:
    TextLoader(int tabSize, const CTextBuf::LoadOptions& options, Progress& progress);
    ~TextLoader();
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    // Opens the file read-only and sizes the block its bytes are read into; the bytes arrive in
    // large pieces as the load consumes them. False for a missing, unreadable or special file.
    bool Open(const std::string& path);
    // Takes the lines of the opened file and closes it: false for an empty file, one that
    // could not be opened, or a cancelled load, each with no lines.
    bool Load();

    // The lines with the block they lie in; the loader holds none after.
    LineStore TakeLines();
    bool IsText() const { return m_text; }
    // Whether the path named a member of an archive or a document (MemberPath.h), decoded.
    bool IsMember() const { return m_member; }
    platform::TextEncoding Encoding() const { return m_encoding; }
    // How the encoding was decided.
    const platform::EncodingDetector::Result& Detection() const { return m_detection; }
    // The bytes after the file's text that no character holds (a UTF-16 file's odd last byte).
    const std::string& Tail() const { return m_tail; }
    CTextBuf::LoadEnd End() const { return m_loadEnd; }
    // The bytes of the file the lines were taken from: its size when it was opened, less when
    // it shrank meanwhile (of a decoded file too: its bytes, not its text's).
    std::uint64_t Size() const { return m_encoding.IsDecoded() ? m_fileBytes : m_size; }
    std::uint64_t EndOffset() const { return m_loadEndOffset; }
    // The bytes of the first line, when the load learnt where a line end ends it (0: it did not).
    std::uint64_t FirstLineLength() const { return m_firstLineLength; }
    // Whether the text is one line that no line end ends (the load read it to the file's end).
    bool IsOneLineWithoutEnd() const { return m_oneLineWithoutEnd; }

private:
    bool OpenMember(const std::string& path);
    bool AllocateBlock();
    void Close();
    void DetectEncoding();
    void DecodeBlock();
    void DecodeUtf16Block(std::string_view bytes);
    bool TakeDecodedBlock(std::size_t length);
    void DetectText();
    void StartAfterUtf8Mark();
    bool EnsureAvailable(std::uint64_t count);
    bool FirstLineTooLong();
    bool FewLineEnds() const;
    bool Cancelled();
    int NextChar();
    bool ReadLine(std::span<char>& line);
    bool EndsLoad(std::uint64_t begin, std::uint64_t end);
    void StopLoad(CTextBuf::LoadEnd reason, std::uint64_t offset);
    void SkipLineFeed();
    void TakeTextLine(std::span<char> line);
    void ReserveLines(double estimate);
    void ReserveTextLines();
    void SetMeter(int percent);
    int ShareConsumed() const;
    void LoadTextLines();
    void TakeTextLines();
    bool ReadChunk(std::span<char>& row);
    void LoadBinaryLines();
    void TakeBinaryLines();

    // The load in pieces on the worker pool (TextLoaderPieces.cpp).
    std::size_t LoadPieceCount() const;
    void LoadTextLinesInPieces(std::size_t pieceCount);
    void ReadBlockInPieces(platform::TaskGroup& group, std::size_t pieceCount);
    static void TouchInPieces(platform::TaskGroup& group, std::span<char> room,
                              std::size_t pieceCount);
    std::vector<TextLoadPiece> CutIntoPieces(std::size_t pieceCount);
    void FillPieces(platform::TaskGroup& group, std::vector<TextLoadPiece>& pieces,
                    std::size_t used, std::string_view* slots);
    void JoinPieces(std::vector<TextLoadPiece>& pieces, std::size_t used);
    void LoadBinaryLinesInPieces(std::size_t pieceCount);

    const int m_tabSize;
    const CTextBuf::LoadOptions m_options;
    Progress& m_progress;
    platform::FileReader m_file;
    bool m_member = false;
    std::unique_ptr<char[]> m_data;
    std::uint64_t m_size = 0;
    std::uint64_t m_available = 0; // bytes of the block read from the file so far
    std::uint64_t m_readPos = 0;
    bool m_blockShort = false; // memory held less than the file: the load ends at the block's end
    bool m_cancelled = false;
    bool m_text = true;
    platform::TextEncoding m_encoding = platform::TextEncoding::Bytes;
    platform::EncodingDetector::Result m_detection;
    std::string m_tail;
    std::uint64_t m_fileBytes = 0; // a decoded file's bytes, read whole before its decoding
    std::uint64_t m_textStart = 0; // where the first line starts: after a UTF-8 mark
    std::uint64_t m_firstLineLength = 0;
    bool m_oneLineWithoutEnd = false;
    bool m_lineHasTab = false;
    bool m_lineHasControl = false;
    int m_meterSteps = 0; // meter steps a load in pieces has told so far
    CTextBuf::LoadEnd m_loadEnd = CTextBuf::LoadEnd::Complete;
    std::uint64_t m_loadEndOffset = 0;
    LineStore m_lines;
    std::string m_expanded; // reused target of tab expansion
};

} // namespace text
