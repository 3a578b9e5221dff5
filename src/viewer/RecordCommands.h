#pragma once

#include "text/LineStore.h"
#include "ui/Job.h"

#include <QString>

#include <cstddef>
#include <string_view>

namespace ui {
class CommandMap;
}

namespace viewer {

class CFileView;

// The record tools on the file a view shows, enabled for a file in text mode: Set Record Length
// asks for the length (preset to the top line's) and keeps the view's first line and selection.
// Find / Delete and Column Search/Replace hold the window busy while their dialog is open, then
// run DeleteRecords and ReplaceRecordColumns, which apply the buffer's record operations and show
// the file from the top; false when there is no buffer or the operation refused. None of them
// does anything while the window is busy. Each runs as a job on the interface thread, holding
// the window busy, with its share of the lines done on the host's meter.
class RecordCommands {
public:
    explicit RecordCommands(CFileView& view) : m_view(view) {}
    RecordCommands(const RecordCommands&) = delete;
    RecordCommands& operator=(const RecordCommands&) = delete;

    void RegisterCommands(ui::CommandMap& map);

    bool HasTextFile() const;
    void OnSetRecordLength();
    void OnFindDelete();
    void OnReplaceColumn();
    // regex: the text is a regular expression (one that does not compile changes nothing).
    bool DeleteRecords(std::string_view text, bool matchCase, std::size_t column, bool wholeWord,
        bool wanted, bool regex = false);
    bool ReplaceRecordColumns(std::size_t start, std::size_t end, std::string_view text,
        bool matchCase, bool wholeWord, std::string_view replacement, std::size_t column,
        bool regex = false);

private:
    void RunJob(ui::Job::Work work);
    // Says in the status bar how many lines the tool changed or deleted.
    void TellLines(const QString& tool, text::LineStore::Index lines, const char* what) const;

    CFileView& m_view;
};

} // namespace viewer
