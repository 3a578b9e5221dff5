#pragma once

#include "platform/TextEncoding.h"
#include "search/Matching.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// One matching line of a found file: its index (0-based), the byte offset of the first text in
// it, its text (a slice of FoundLines::texts) and what matched in it (a run of FoundLines::spans,
// offsets into the text).
struct FoundLine {
    std::int64_t line = 0;
    std::size_t column = 0;
    std::size_t textBegin = 0;
    std::size_t textLength = 0;
    std::size_t spanBegin = 0;
    std::size_t spanCount = 0;
};

// The matching lines of one found file, as the viewer would show the file: all the lines' texts
// back to back in one string and their matched spans in one vector, so that gathering them costs
// no allocation per line. `more` counts the matching lines beyond the most asked for. A file that
// could not be loaded has loaded false and the reason in notice; a load cut short keeps its
// lines and says where it stopped in notice.
struct FoundLines {
    std::vector<FoundLine> lines;
    // Lines before and after the matching ones that are not matching lines themselves, in line
    // order; their texts follow the matching lines' in texts, and they have no spans.
    std::vector<FoundLine> context;
    std::string texts;
    std::vector<MatchSpan> spans;
    std::uint64_t more = 0;
    std::uint64_t matches = 0; // in every matching line, kept or only counted
    bool loaded = false;
    std::string notice;
    // The file's byte-order mark: the texts of a UTF-16 file are its decoded text, where a
    // surrogate without its partner keeps a form that is no UTF-8 (platform::PrintableText).
    platform::TextEncoding encoding = platform::TextEncoding::Bytes;
    bool binary = false; // the file's start reads as binary (the viewer shows it as rows)
    // Set by a finder that read the whole file by the search's rules: whether the file
    // matches is then whether it has matching lines (CSearchThd::SetFileDecider).
    bool decided = false;
    // Set by the walk while the file's lines are found, when the file is the next one the
    // search commits: a finder may hand it the lines found so far (and then drop them), so that
    // they go out as they are found rather than all at the end. The counts stay.
    const std::function<void(FoundLines&)>* passOn = nullptr;
    // Set by the walk while the file's lines are found: true once the search is cancelled, for
    // a finder that reads a long file to stop at.
    const std::function<bool()>* stopAsked = nullptr;

    std::string_view Text(const FoundLine& found) const
    {
        return std::string_view(texts).substr(found.textBegin, found.textLength);
    }
    const MatchSpan* Spans(const FoundLine& found) const { return spans.data() + found.spanBegin; }

    // Calls visit(isContext, index) for the matching and context lines merged in line order,
    // the index into lines or context.
    template <typename Visit>
    void VisitInLineOrder(Visit&& visit) const
    {
        std::size_t line = 0;
        std::size_t around = 0;
        while (line < lines.size() || around < context.size()) {
            if (around == context.size()
                || (line < lines.size() && lines[line].line < context[around].line))
                visit(false, line++);
            else
                visit(true, around++);
        }
    }
};

} // namespace search
