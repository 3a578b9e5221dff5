#pragma once

#include "platform/EncodingDetector.h"
#include "platform/TextEncoding.h"
#include "text/EditHistory.h"
#include "text/LineChange.h"
#include "text/LineEnds.h"
#include "text/LineMeter.h"
#include "text/LineStore.h"
#include "text/TranslationTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FileWriter;
}

namespace search {
class Matcher;
class RegexMatcher;
struct SearchPattern;
}

namespace text {

class Progress;

using LineIndex = LineStore::Index; // 0-based, shown to the user as index + 1

// Whether a line of the length is longer than the longest allowed (0: no limit).
constexpr bool IsOverLong(std::uint64_t length, std::size_t maxLength)
{
    return maxLength != 0 && length > maxLength;
}
// Where the scan of a line that begins at begin may stop: one byte past the longest allowed,
// enough to see that it is too long.
constexpr std::uint64_t LineScanEnd(std::uint64_t begin, std::size_t maxLength)
{
    return maxLength == 0 ? UINT64_MAX : begin + maxLength + 1;
}

// The text of one file in memory as an ordered list of lines without their line ends, in text
// mode or in binary mode (rows of 80 bytes). Filled by Load, which first empties the buffer (so
// a failed load leaves it empty); the file is read, never written, and is closed again before
// Load returns.
//
// Line ends: CR LF, a lone LF and a lone CR each end one line. In text mode with a positive tab
// size, lines hold no byte below 32 (tabs expanded, other control bytes turned into spaces);
// with a tab size of 0 or less they hold the file's bytes minus the line ends. In binary mode
// every row but the last holds 80 bytes and no row holds a byte below 32.
//
// The file's encoding (GetEncoding) is decided from its start (platform::EncodingDetector):
// a file in UTF-16, UTF-32 or a legacy encoding is decoded into the active code page before the
// rules above apply to its text (its lines end at its own line ends, its tabs are expanded, its
// 0x1A ends the load; offsets such as GetLoadEndOffset count bytes of the decoded text); a
// UTF-8 file with a mark is loaded without it in text mode (in binary mode the mark is three
// bytes of the first row). Lines written to a file go back in the same encoding, behind the
// same mark, and a UTF-16 file's odd last byte, which no line holds, after the last line: an
// unchanged file is written back byte for byte (as long as its tabs were kept).
//
// Line views handed out by GetLinePos and GetLines stay valid until the next operation that
// changes or removes lines; callers fetch again after every such operation.
class CTextBuf {
public:
    // The longest line a load takes unless told otherwise (LoadOptions).
    static constexpr std::size_t kMaxLineLength = 3681;
    // The notice of a load stopped by a line over kMaxLineLength characters.
    static constexpr char kLongLineNotice[] = "Input line too long\nLoad aborted!";
    static constexpr std::size_t kRowLength = 80;
    static constexpr std::size_t kDetectLength = 999;
    // The largest tab size the program offers; beyond it a tab would become a run of spaces
    // long enough to exhaust memory on a line of tabs.
    static constexpr int kMaxTabSize = 16;
    static constexpr std::size_t kMaxRecordLength = 4096;
    // TranslateFile reads its input in blocks of this size, whatever the file's size.
    static constexpr std::size_t kTranslateBlock = 256 << 10;

    // Why the last load ended where it did.
    enum class LoadEnd {
        Complete,    // the whole file was taken (a 0x1A with nothing after it included)
        EndMark,     // a 0x1A at the start of a line, with more of the file after it
        LineTooLong, // a line longer than the longest line allowed
        OutOfMemory, // the lines before were all that memory could hold
    };

    CTextBuf();
    ~CTextBuf();
    CTextBuf(const CTextBuf&) = delete;
    CTextBuf& operator=(const CTextBuf&) = delete;

    // How a load takes a file; the defaults are the viewer's.
    struct LoadOptions {
        // The longest line (in bytes of the file, before tabs are expanded) a load takes; a
        // longer one stops the load with "Input line too long\nLoad aborted!". 0: any length.
        std::size_t maxLineLength = kMaxLineLength;
        // How a file's lines (a binary file's rows) are taken: 0 in pieces on the process's
        // worker pool when the file is large (at least kPiecesFrom bytes) and there is more
        // than one core, 1 always on the calling thread, n from 2 always in 4 n pieces, n at
        // once. The lines, the stops, their notices and the meter are the same whichever way.
        unsigned threads = 0;
        // Whether a load that stops at an over-long line or for want of memory shows its
        // notice; a load for another purpose than showing the file keeps quiet and leaves the
        // stop to GetLoadEnd.
        bool noticesShown = true;
        // Whether the notice of an over-long line is the load's own; a window that tells of it
        // in its own words (which line, where its limit is set) says false.
        bool longLineNoticeShown = true;
        // How the file's encoding is decided (or the one chosen for it).
        platform::EncodingDetector::Rules encoding = {};
    };
    static constexpr std::uint64_t kPiecesFrom = 8 << 20;

    // Empties the buffer and loads the file into it (TextLoader): true when the file could be
    // opened and is not empty; a load cut short (an end-of-file mark, an over-long line, memory
    // running out) still counts as done, with the lines before the stop in the buffer:
    // GetLoadEnd says which. The meter and the notices go to the progress, on the calling
    // thread; without one there is no meter and the notices go to platform::ShowNotice. A
    // cancelled load leaves the buffer empty and gives false.
    bool Load(const std::string& path, int tabSize, const LoadOptions& options,
              Progress* progress = nullptr);
    // The same with the default options.
    bool Load(const std::string& path, int tabSize);
    // The longest line the last load took (LoadOptions::maxLineLength).
    std::size_t GetMaxLineLength() const { return m_maxLineLength; }
    // Why a file cannot be loaded, after Load said it could not: the system's reason, or that
    // the file is empty or could not be read.
    static std::string LoadFailureReason(const std::string& path);

    // Text unless one of the first 999 bytes is a control byte other than tab, LF, CR, 26, 28
    // (at most 999 are looked at).
    static bool IsTextStart(std::string_view start);
    // Expands tabs to the tab stops of the given (positive) size and turns other control bytes
    // into spaces; the target is replaced, its length returned.
    static std::size_t ExpandTabs(std::string_view source, std::string& target, int tabSize);

    LineIndex GetLineCount() const { return m_lines.Count(); }
    // The line at the index, or null outside 0 .. line count - 1.
    const std::string_view* GetLinePos(LineIndex index) const;
    // Replaces the list by lines first .. first + n, clipped to the buffer (n + 1 lines when
    // nothing is clipped); false, with the list empty, when the buffer has no lines.
    bool GetLines(LineIndex first, LineIndex n, std::vector<std::string_view>& list) const;

    // Writes lines first .. last (clipped to the buffer), each followed by the line end (CR LF
    // unless told otherwise; the buffer's last line only when the ends say so), to the file at
    // path, in the loaded file's encoding behind its mark, its meter to the progress. The file
    // is replaced only once every line is written, so a failed or cancelled write leaves the
    // old file as it was. False when the file cannot be written, with the system's reason in
    // *reason when one is asked for; a cancelled write stops at its next step of the meter.
    bool WriteLines(const std::string& path, LineIndex first, LineIndex last,
                    std::string* reason = nullptr, Progress* progress = nullptr,
                    const LineEnds& ends = {}) const;
    // Copies the loaded file's bytes of rows first .. last (clipped to the buffer) to the file at
    // path, unchanged: a binary file's rows hold its control bytes as spaces, so the rows of
    // the file itself are written, 80 bytes each. The rest as WriteLines.
    bool WriteFileRows(const std::string& path, LineIndex first, LineIndex last,
                       std::string* reason = nullptr, Progress* progress = nullptr) const;
    // The line ends of the loaded file (ReadLineEnds); CR LF after every line before a load.
    const LineEnds& GetFileLineEnds() const { return m_fileLineEnds; }

    // The record tools below tell the progress (if any) the share of the lines done; they look
    // at no cancel, since stopping half way would leave a file that is half rewritten.

    // Gives every line the length n (1 to 4096): longer lines are cut, shorter ones (empty ones
    // too) padded with spaces. False, with nothing changed, in binary mode or without lines.
    bool SetRecordLength(std::size_t n, Progress* progress = nullptr);

    // Rewrites the input file into the output file, replacing at each position the old bytes of
    // the first row that stands there (in table order; the table decoded) by its new bytes, and
    // copying every other byte. Replaced bytes are not looked at again. The input is read in
    // blocks, so a file of any size takes little memory; the output is written to a temporary
    // file that replaces the target only when all of it is written. Returns the number of
    // replacements; 0 on failure, with what went wrong (the file and the system's reason, or
    // "Cannot overwrite input file" when both name the same file) in *failure, which is made
    // empty on success. The meter goes to the progress; a cancelled translation stops at its
    // next block and writes nothing.
    static std::uint64_t TranslateFile(const std::string& input, const std::string& output,
                                       const TranslationTable& table,
                                       std::string* failure = nullptr,
                                       Progress* progress = nullptr);
    // The first row whose old bytes begin the given bytes, or null.
    static const TranslationEntry* MatchTranslation(std::string_view at,
                                                    const TranslationTable& table);

    // Line transfer for the clipboard and edit commands. Ranges are inclusive at both ends.

    // Removes lines first .. last, stopping at the end of the buffer; first > last removes
    // nothing. False, changing nothing, when first < 0 or last > the line count.
    bool DeleteLines(LineIndex first, LineIndex last);
    // Lines first .. last, each followed by CR LF, in a string of exactly that size (one
    // allocation); nullopt unless 0 <= first <= last < the line count, or without the memory.
    std::optional<std::string> CopyLines(LineIndex first, LineIndex last) const;
    // Inserts the lines of a text (the clipboard's bytes, which the caller fetched) after line
    // `after`, in their order; at the end when `after` names no line. Every byte is taken (a NUL
    // too, which another program's text may hold); CR LF, a lone LF and a lone CR each end a
    // line and text after the last line end is a final line. With a positive tab size the lines
    // are expanded as a load expands them; otherwise they are taken as they are. Lines of any length are taken whole. True: the text
    // was taken, even when it holds no line.
    bool PasteText(LineIndex after, std::string_view text);

    // Every change of the lines is reported, once made, to the listener (none: nobody is told)
    // with the revision it brought; a load is not.
    using ChangeListener = std::function<void(const LineChange&)>;
    void SetChangeListener(ChangeListener listener) { m_changeListener = std::move(listener); }
    // While a group is open the changes of its edits are gathered; the listener hears of them
    // as one change when the outermost group closes (none when nothing changed). Groups nest.
    class EditGroup {
    public:
        explicit EditGroup(CTextBuf& buffer) : m_buffer(buffer) { ++m_buffer.m_openGroups; }
        ~EditGroup() { m_buffer.CloseEditGroup(); }
        EditGroup(const EditGroup&) = delete;
        EditGroup& operator=(const EditGroup&) = delete;

    private:
        CTextBuf& m_buffer;
    };

    // Line edits. Each one that changes the lines bumps the revision and reports the change.
    // An index outside the buffer changes nothing and gives false.
    bool ReplaceLine(LineIndex index, std::string_view line);
    // Inserts copies of the lines before line `before`; the line count appends them.
    bool InsertLines(LineIndex before, std::span<const std::string_view> lines);
    // Erases count lines from first on, stopping at the end of the buffer.
    bool EraseLines(LineIndex first, LineIndex count);
    // Rewrites the line table in one pass: edit(line, replacement) returns LineStore::Edit::Keep,
    // Drop, or Replace with the new text written into replacement (a replacement equal to the
    // line keeps it).
    template <typename EditLine>
    void RewriteLines(EditLine edit)
    {
        const LineIndex countBefore = m_lines.Count();
        LineIndex kept = 0;
        bool noted = false;
        m_rewritten = 0;
        m_lines.Rewrite([&](std::string_view line, std::string& replacement) {
            LineStore::Edit what = edit(line, replacement);
            if (what == LineStore::Edit::Replace && replacement == line)
                what = LineStore::Edit::Keep;
            if (what != LineStore::Edit::Keep) {
                NoteRewritten(kept, what == LineStore::Edit::Drop, line, noted);
                ++m_rewritten;
            }
            kept += what == LineStore::Edit::Drop ? 0 : 1;
            return what;
        });
        ReportChange(0, m_lines.Count() - 1, m_lines.Count() != countBefore);
    }
    // The lines the last rewrite (a record tool) replaced or dropped.
    LineIndex GetRewrittenLines() const { return m_rewritten; }
    // Replaces every match of the matcher in every line, left to right, each once: the text
    // after a replacement is looked at as it was, never the replacement itself (a regular
    // expression's replacement as ReplaceMatch makes it). All of it is one edit group, one
    // step for Undo. The number of replacements; for a replacement that names a group the
    // expression lacks, those made before it, with the reason in error (else empty).
    std::uint64_t ReplaceEveryMatch(const search::Matcher& matcher, std::string_view replacement,
                                    std::string& error);
    // The number of changes made to the lines (a load that replaces lines counts as one); a view
    // that saw a revision and sees another must fetch its lines again.
    std::uint64_t GetRevision() const { return m_revision; }

    // Undo and Redo of the edits above back to the loaded lines: an edit, or a group of edits,
    // is one step. The steps keep copies of the lines their edits changed or removed, never of
    // the rest, at most the limit's bytes in all (0: nothing is kept); the oldest go first,
    // and a step that needs more than the limit cannot be undone, nor anything before it. The
    // change an Undo or a Redo brings is reported as an edit's is, and returned; none when
    // there is nothing to undo (redo).
    void SetUndoLimit(std::size_t bytes) { m_history.SetLimit(bytes); }
    bool CanUndo() const { return m_history.CanTake(EditHistory::Way::Back); }
    bool CanRedo() const { return m_history.CanTake(EditHistory::Way::Forth); }
    std::optional<LineChange> Undo() { return TakeStep(EditHistory::Way::Back); }
    std::optional<LineChange> Redo() { return TakeStep(EditHistory::Way::Forth); }
    std::size_t GetUndoBytes() const { return m_history.Bytes(); }
    // Whether the lines differ from the file's as loaded, or as last marked saved (MarkSaved):
    // edits undone again leave them as they were.
    bool IsModified() const { return m_history.IsModified(); }
    void MarkSaved() { m_history.MarkClean(); }

    // Lines the loaded file gained on disk since, taken as the load took its lines
    // (FileFollower). Not an edit: nothing is kept for Undo and the lines count as the file's
    // (the edit history is forgotten, its steps being made on the file as it was). When the
    // growth ends, the revision moves on, the file's line ends are read again from the file at
    // path, and the listener hears of lines changed from the first one taken on, none
    // renumbered.
    class FileGrowth {
    public:
        FileGrowth(CTextBuf& buffer, std::string path);
        ~FileGrowth();
        FileGrowth(const FileGrowth&) = delete;
        FileGrowth& operator=(const FileGrowth&) = delete;

        // The last line again, whole: it had no line end yet when it was read.
        void ReplaceLast(std::string_view line);
        // The last line goes: read again, it stops the load (grown past the longest allowed).
        void DropLast();
        void Append(std::string_view line);

    private:
        void Changed(LineIndex line);

        CTextBuf& m_buffer;
        std::string m_path;
        std::optional<LineIndex> m_first;
    };

    LoadEnd GetLoadEnd() const { return m_loadEnd; }
    // The bytes of the file the last load took its lines from (TextLoader::Size).
    std::uint64_t GetLoadedSize() const { return m_loadedSize; }
    // Where in the file a load that did not complete stopped: the offset of the first byte that
    // is not in the buffer.
    std::uint64_t GetLoadEndOffset() const { return m_loadEndOffset; }

    // Search and replace. A search text follows the directory search's syntax and its rules for
    // one text unit, the unit being a line (in binary mode a pair of rows); unless case matters
    // the text and the examined lines are folded to upper case. Lines of any length are searched
    // and replaced whole.

    // Finds the first line from `line` on that matches: true, with line its index and column the
    // 0-based offset of the first text in it. Without a match line is left at the last line;
    // when `line` names no line, false with line unchanged. In binary mode: FindTextBinary.
    bool FindText(std::string_view text, bool matchCase, LineIndex& line, std::size_t& column,
                  bool wholeWords) const;
    // The same over windows of two consecutive rows, so that a text running across the end of a
    // row is found; it is reported on the row where it begins.
    bool FindTextBinary(std::string_view text, bool matchCase, LineIndex& line,
                        std::size_t& column, bool wholeWords) const;
    // Buffers that successive finds reuse.
    struct FindScratch {
        std::string folded;
        std::string window;
        bool limitHit = false; // a regular expression gave up on a line (Find stops there)
    };
    // The search text parsed and folded as FindText takes it for this buffer's text (a UTF-16
    // decoded file's folded by Unicode's rules), for FindPattern.
    search::SearchPattern MakeFindPattern(std::string_view text, bool matchCase,
                                          bool wholeWords) const;
    // The test FindPattern makes of each line of a text in the code page: the offset of the
    // pattern's first text in the line when the line matches it, else npos.
    static std::size_t MatchInLine(std::string_view line, const search::SearchPattern& pattern,
                                   bool matchCase, std::string& folded);
    // Whether a search for the text that ignores case folds the text of a file in the encoding
    // by Unicode's rules (platform::UpperCaseUnicodeInPlace) rather than the code page's: a
    // decoded file's always, a UTF-8 file's for a text with letters beyond ASCII.
    static bool FoldsUnicode(platform::TextEncoding encoding, std::string_view text);
    bool FoldsUnicode(std::string_view text) const { return FoldsUnicode(m_encoding, text); }
    // FindText (or FindTextBinary) with a search text made by MakeFindPattern, reusing the
    // scratch buffers: a caller that finds many lines allocates nothing per line.
    bool FindPattern(const search::SearchPattern& pattern, bool matchCase, LineIndex& line,
                     std::size_t& column, FindScratch& scratch) const;
    // The first line from `line` on that the matcher's search text matches (either syntax), as
    // FindText; length, when given, is set to the length of the match at the column.
    bool Find(const search::Matcher& matcher, LineIndex& line, std::size_t& column,
              FindScratch& scratch, std::size_t* length = nullptr) const;
    // Replaces the matcher's first match in the line from the column on: as ReplaceFoundText for
    // the program's own syntax; for a regular expression by RegexMatcher::ReplaceInLine ($1,
    // ${name}, $$), the match's length after the replacement in replacedLength. False, with the
    // reason in error (empty when the line holds no match), changing nothing, otherwise.
    bool ReplaceMatch(const search::Matcher& matcher, LineIndex line, std::size_t column,
                      std::string_view replacement, std::size_t& replacedLength,
                      std::string& error);
    // Replaces columns start .. end (1-based, start at least 1) of the line: it becomes its first
    // start - 1 characters, the replacement, then its characters after column end. False,
    // changing nothing, for no such line, start 0, or a line shorter than end characters.
    bool ReplaceColumns(std::string_view replacement, LineIndex line, std::size_t start,
                        std::size_t end);
    // Replaces what a find matched in the line, looking from the column on (the column FindText
    // gave): the first text (an escaped "[" is one character of it); with whole words the first
    // occurrence from there on that is a whole word, never a part of a longer word; in the
    // distance form everything from the first text to the end of the second. False, changing
    // nothing, when the line holds no match from the column on.
    bool ReplaceFoundText(std::string_view text, bool matchCase, bool wholeWords, LineIndex line,
                          std::size_t column, std::string_view replacement);
    // The record test (RecordTest) from the walking position on: the index of the first line
    // whose outcome is `wanted`, with position moved to the line after it; nullopt, with
    // position at the line count, when no line qualifies.
    std::optional<LineIndex> FindLine(std::string_view text, bool matchCase, LineIndex& position,
                                      std::size_t column, bool wholeWords, bool wanted) const;
    // Deletes, in one pass, every line whose record-test outcome is `wanted`; false for an
    // empty buffer.
    bool DeleteMatchingLines(std::string_view text, bool matchCase, std::size_t column,
                             bool wholeWords, bool wanted, Progress* progress = nullptr);
    bool DeleteMatchingLines(const search::Matcher& matcher, std::size_t column, bool wanted,
                             Progress* progress = nullptr);
    // ReplaceColumns on every line that holds the text at the column (on every line when the
    // text is empty), each line tested as it was before the rewrite, in one pass. False,
    // changing nothing, for an empty buffer or start 0.
    bool ReplaceColumnsInLines(std::size_t start, std::size_t end, std::string_view text,
                               bool matchCase, bool wholeWords, std::string_view replacement,
                               std::size_t column, Progress* progress = nullptr);
    bool ReplaceColumnsInLines(std::size_t start, std::size_t end, const search::Matcher& matcher,
                               std::string_view replacement, std::size_t column,
                               Progress* progress = nullptr);

    const std::string& GetFileName() const { return m_fileName; }
    bool IsText() const { return m_text; }
    // The lines are the text decoded from inside an archive or a document: there is no file of
    // that name on disk to write over, follow or delete.
    bool IsDecoded() const { return m_decoded; }
    // The loaded file's byte-order mark; Bytes before a load, and for a binary file whose first
    // row holds its UTF-8 mark.
    platform::TextEncoding GetEncoding() const { return m_encoding; }
    // How the last load decided the encoding.
    const platform::EncodingDetector::Result& GetEncodingDetection() const { return m_detection; }
    int GetTabSize() const { return m_tabSize; }

private:
    // RewriteLines with the share of lines visited told to the progress.
    template <typename EditLine>
    void RewriteLinesMetered(EditLine edit, Progress* progress)
    {
        LineMeter meter(progress, m_lines.Count());
        RewriteLines([&edit, &meter](std::string_view line, std::string& replacement) {
            meter.Visited();
            return edit(line, replacement);
        });
        meter.Done();
    }
    void ReportChange(LineIndex first, LineIndex last, bool renumbered);
    void CloseEditGroup();
    void FinishEdit();
    void NoteRewritten(LineIndex at, bool dropped, std::string_view old, bool& noted);
    std::optional<LineChange> TakeStep(EditHistory::Way way);
    LineChange PutBack(const EditStep& step, EditStep& inverse);
    void SendPendingChange();
    bool WriteEncoded(platform::FileWriter& file, std::string_view text,
                      std::string& encoded) const;
    bool FindInRows(const search::SearchPattern& pattern, bool matchCase, LineIndex& line,
                    std::size_t& column, FindScratch& scratch) const;
    bool FindRegex(const search::RegexMatcher& regex, LineIndex& line, std::size_t& column,
                   FindScratch& scratch, std::size_t* length) const;
    bool FindRegexInRows(const search::RegexMatcher& regex, LineIndex& line, std::size_t& column,
                         FindScratch& scratch, std::size_t* length) const;

    std::string m_fileName;
    LoadEnd m_loadEnd = LoadEnd::Complete;
    std::uint64_t m_loadEndOffset = 0;
    std::uint64_t m_loadedSize = 0;
    bool m_text = true;
    bool m_decoded = false;
    platform::TextEncoding m_encoding = platform::TextEncoding::Bytes;
    platform::EncodingDetector::Result m_detection;
    std::string m_fileTail; // the loaded file's bytes after its last character
    LineStore m_lines;
    std::uint64_t m_revision = 0;
    LineIndex m_rewritten = 0;
    LineEnds m_fileLineEnds;
    EditHistory m_history;
    ChangeListener m_changeListener;
    std::optional<LineChange> m_pendingChange; // gathered while an edit group is open
    int m_openGroups = 0;
    int m_tabSize = 8;
    std::size_t m_maxLineLength = kMaxLineLength;
    std::string m_expanded; // reused target of tab expansion
    std::string m_edited;   // reused new text of an edited line
    std::string m_pasted;   // reused lines of a paste, back to back
};

} // namespace text
