#pragma once

#include "text/FileRewrite.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Writes the changes of one rewrite pass as a unified diff with three lines of context, as
// diff -u does. Lines are cut at LF bytes, as patch reads them, whatever the file's own line
// ends, so the diff takes the file back to the same bytes; a last line without an LF is marked
// "\ No newline at end of file".
class UnifiedDiff : public RewriteSink {
public:
    UnifiedDiff(std::string path, std::function<void(std::string_view)> out);

    bool Keep(std::string_view bytes) override;
    bool Change(const ChangedLine& line) override;
    // Writes what is left; call once the pass is done.
    void Finish();

private:
    static constexpr std::size_t kContext = 3;

    void EndLine();
    void UnchangedLine(std::string line);
    void ChangedLines(std::string_view before, std::string_view after);
    void AddLines(char mark, std::string_view text, std::int64_t& count, std::int64_t& number);
    void AddLine(char mark, std::string_view line);
    void CloseHunk();
    void FlushAdded();

    std::string m_path;
    std::function<void(std::string_view)> m_out;
    bool m_headerDone = false;
    std::string m_old; // the byte line being read, as it was
    std::string m_new; // and as it becomes
    bool m_changed = false;
    std::int64_t m_oldNumber = 1; // 1-based, of the next line on each side
    std::int64_t m_newNumber = 1;
    std::deque<std::string> m_before; // unchanged lines before a hunk opens
    bool m_open = false;
    std::string m_hunk;
    std::int64_t m_oldStart = 0;
    std::int64_t m_newStart = 0;
    std::int64_t m_oldCount = 0;
    std::int64_t m_newCount = 0;
    std::size_t m_after = 0;        // context lines taken after the last change
    std::vector<std::string> m_gap; // unchanged lines past those, until the hunk closes
    std::string m_added;            // the new side of the changed lines not yet written
};

} // namespace text
