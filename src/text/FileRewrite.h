#pragma once

#include "platform/TextEncoding.h"
#include "text/ContentHash.h"
#include "text/LineReplacer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Where the bytes of a file go while a replace streams it: those it keeps as they are, and the
// lines it changes. Either returns false to stop the pass (a write failed).
class RewriteSink {
public:
    virtual ~RewriteSink() = default;
    virtual bool Keep(std::string_view bytes) = 0;
    // A line holding matches (0-based line, its text as matched, its matches, the ordinal in
    // the file of the first of them, which were chosen), as stored before and after (no line
    // end: that comes to Keep).
    struct ChangedLine {
        std::int64_t line = 0;
        std::string_view text;
        const std::vector<LineMatch>* matches = nullptr;
        std::uint64_t firstOrdinal = 0;
        const std::vector<bool>* chosen = nullptr;
        std::string_view oldBytes;
        std::string_view newBytes;
    };
    virtual bool Change(const ChangedLine& line) = 0;
};

// One pass over a file for a replace: read a block at a time into one reused buffer (so the
// memory is that of the longest line, never of the file), the lines that may match picked out
// of each block at once and looked at one by one, every byte between them handed on as it was.
// A line is ended by LF, CR LF or a lone CR. A UTF-8 mark is kept before the first line; a
// UTF-16 file (told by its mark) is matched in its decoded lines and a changed line encoded
// back, every other line kept as its bytes; any other file is matched byte for byte in the
// active code page.
class FileRewrite {
public:
    enum class Outcome {
        Done,
        NotText,        // looks binary, and binary files were not asked for
        Unreadable,     // ErrorText says why
        BadReplacement, // the replacement names a group the expression lacks
        NotExact,       // a changed UTF-16 line would not come back as the same bytes, or
                        // the file's encoding is not one a replace rewrites (ErrorText)
        Stopped,        // the sink said stop
    };
    static constexpr std::size_t kBlock = 1 << 20;

    // skipped: the ordinals in the file (0, 1, ...) of matches to leave as they are, sorted.
    FileRewrite(LineReplacer& replacer, bool binaryToo,
                const std::vector<std::uint64_t>* skipped = nullptr);

    Outcome Run(const std::string& path, RewriteSink& sink);
    // Whether ChangedLine::line is wanted (yes, at first); counting lines costs a look at
    // every byte, which an apply does without.
    void SetCountLines(bool count) { m_countLines = count; }

    const std::string& ErrorText() const { return m_error; }
    std::uint64_t Matches() const { return m_ordinal; }
    std::uint64_t Applied() const { return m_applied; }
    std::uint64_t Size() const { return m_size; }
    // The hash of every byte read.
    std::uint64_t Hash() const { return m_hash.Value(); }
    platform::TextEncoding Encoding() const { return m_encoding; }

private:
    std::size_t FindLineEnd(std::string_view text, std::size_t from) const;
    std::size_t EndLength(std::string_view text, std::size_t at) const;
    std::size_t LastLineStart(std::string_view text, std::size_t from) const;
    std::int64_t CountLines(std::string_view text) const;
    Outcome Region(std::string_view region, std::size_t from, RewriteSink& sink);
    Outcome OneLine(std::string_view region, std::size_t begin, std::size_t end,
                    RewriteSink& sink);
    bool DecodedLine(std::string_view raw);
    bool TakeEncoding(std::string_view start, bool whole);
    void NoteChosen(std::size_t count);

    LineReplacer& m_replacer;
    const bool m_binaryToo;
    const std::vector<std::uint64_t>* m_skipped;
    bool m_countLines = true;
    std::size_t m_unit = 1; // bytes of a code unit: 2 in UTF-16
    bool m_bigEndian = false;
    platform::TextEncoding m_encoding = platform::TextEncoding::Bytes;
    std::int64_t m_line = 0;
    std::uint64_t m_ordinal = 0;
    std::uint64_t m_applied = 0;
    std::uint64_t m_size = 0;
    ContentHash m_hash;
    std::string m_error;
    // Reused between lines.
    std::vector<LineMatch> m_matches;
    std::vector<bool> m_chosen;
    std::string m_decoded;
    std::string m_rewritten;
    std::string m_encoded;
};

} // namespace text
