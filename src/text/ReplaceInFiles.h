#pragma once

#include "platform/WorkerPool.h"
#include "search/Matcher.h"
#include "text/ReplacePlan.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

class Progress;
class ReplaceJournal;

// A replace across many files: first a plan (every match of every file, read only), then its
// apply, which writes each file through a temporary file and a rename, keeping every byte
// outside the matches as it was (its encoding, line ends and a missing last line end) and the
// file's mode and owner. A file that is no longer what was planned is left alone and said so;
// binary files are not touched unless asked. Both go over the files on every core of the
// shared pool, each file streamed (memory as for its longest line), the results in the
// files' order.
class ReplaceInFiles {
public:
    // The pool is the process's shared one unless given.
    ReplaceInFiles(search::Matcher matcher, std::string replacement, bool binaryToo = false,
                   platform::WorkerPool& pool = platform::WorkerPool::Shared());

    // Why this search text cannot be replaced across files (the list-all marker, a multiline
    // expression, an empty text); empty when it can.
    std::string Refusal() const;

    // changesKept: the first that many changes of each file noted with a preview (for a
    // window to show and choose from), the others only counted; those follow the file's own
    // choice. The progress is told how many files are done and may stop
    // the plan: the files not reached then have no matches.
    std::vector<FilePlan> Plan(const std::vector<std::string>& paths, std::size_t changesKept,
                               Progress* progress = nullptr) const;

    // Applies the chosen changes of every chosen file. The journal, when given, keeps each
    // original before its file is replaced. A cancel lets the files being written finish and
    // starts no more: each file is wholly old or wholly new.
    std::vector<FileResult> Apply(const std::vector<FilePlan>& plans, ReplaceJournal* journal,
                                  Progress* progress = nullptr) const;

    // A unified diff of the chosen changes of one file, given to out piece by piece, paths as
    // given ("--- PATH" and "+++ PATH"), which patch -p0 and git apply -p0 read. False with
    // the reason in error when the file cannot be read as planned.
    bool Diff(const FilePlan& plan, const std::function<void(std::string_view)>& out,
              std::string& error) const;

private:
    FilePlan PlanFile(const std::string& path, std::size_t changesKept) const;
    FileResult ApplyFile(const FilePlan& plan, std::size_t index, ReplaceJournal* journal) const;

    search::Matcher m_matcher;
    std::string m_replacement;
    bool m_binaryToo;
    platform::WorkerPool& m_pool;
};

// The size and modification time of the file now (following links); known stays false when
// it cannot be read.
FileStamp CurrentStamp(const std::string& path);

} // namespace text
