/*
 * Plans a replace over many files, applies it or shows it as a diff, running the same kind of
 * FileRewrite pass each time into a different sink: one notes matches, one writes new bytes, one
 * builds the diff. The plan's stamp travels to the later steps, which use it to tell a file that
 * has changed since. Applying has a fixed order: compare the stamp, write the new version, compare
 * the contents read, give the original to the journal, and only then commit. Files run in
 * parallel, each task filling its own slot of a presized result vector.
 */
#include "text/ReplaceInFiles.h"

#include "platform/FileWriter.h"
#include "platform/WorkerPool.h"
#include "search/Matching.h"
#include "text/FileRewrite.h"
#include "text/Progress.h"
#include "text/ReplaceJournal.h"
#include "text/UnifiedDiff.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>

namespace text {
namespace {

// Bytes of a line kept on each side of a change for its preview.
constexpr std::size_t kPreviewSide = 120;

// Notes every match of the file, with a preview when asked.
class PlanSink : public RewriteSink {
public:
    PlanSink(FilePlan& plan, std::size_t changesKept) : m_plan(plan), m_kept(changesKept) {}

    bool Keep(std::string_view) override { return true; }
    bool Change(const ChangedLine& line) override
    {
        for (const LineMatch& match : *line.matches) {
            // At the limit the rest of the matches go unnoted, but true lets the pass run on, so
            // its match count and hash still cover the whole file.
            if (m_plan.changes.size() == m_kept)
                return true;
            ReplaceChange& change = m_plan.changes.emplace_back();
            change.line = line.line;
            change.column = match.begin;
            change.oldText.assign(line.text.substr(match.begin, match.end - match.begin));
            change.newText = match.replacement;
            // For a match at 300 to 305 the preview starts at 180 and is 245 bytes long, with the
            // match at previewColumn 120. For one at 50 to 55 it starts at 0 and the match stays
            // at 50. substr cuts the length at the line's end.
            const std::size_t from = match.begin > kPreviewSide ? match.begin - kPreviewSide : 0;
            change.preview.assign(line.text.substr(from, match.end - from + kPreviewSide));
            change.previewColumn = match.begin - from;
        }
        return true;
    }

private:
    FilePlan& m_plan;
    std::size_t m_kept;
};

// Writes the new version, noting its size and hash.
class WriterSink : public RewriteSink {
public:
    explicit WriterSink(platform::FileWriter& writer) : m_writer(writer) {}

    bool Keep(std::string_view bytes) override { return Write(bytes); }
    bool Change(const ChangedLine& line) override { return Write(line.newBytes); }
    // The time is left 0: the journal compares size and hash only.
    FileStamp Written() const { return {m_size, 0, m_hash.Value(), true}; }

private:
    bool Write(std::string_view bytes)
    {
        m_hash.Add(bytes);
        m_size += bytes.size();
        return m_writer.Write(bytes);
    }

    platform::FileWriter& m_writer;
    ContentHash m_hash;
    std::uint64_t m_size = 0;
};

// Done and Stopped give an empty text: a stop comes from the sink, so its reason has to be asked
// there, as ApplyFile does with the writer. PlanFile stores the text as the plan's problem, where
// empty means none.
std::string OutcomeText(FileRewrite::Outcome outcome, const FileRewrite& rewrite)
{
    switch (outcome) {
    case FileRewrite::Outcome::NotText:
        return "it is a binary file";
    case FileRewrite::Outcome::BadReplacement:
    case FileRewrite::Outcome::Unreadable:
    case FileRewrite::Outcome::NotExact:
        return rewrite.ErrorText();
    case FileRewrite::Outcome::Done:
    case FileRewrite::Outcome::Stopped:
        break;
    }
    return {};
}

// A quick comparison that reads no contents; a change that keeps both size and time is left to the
// hash comparison after the pass.
bool SameFile(const FileStamp& planned, const FileStamp& now)
{
    return now.known && now.size == planned.size && now.modified == planned.modified;
}

// Runs task(i) for every index on the shared pool; the progress hears of each one done and
// is asked before each starts whether to go on.
template <typename Task>
void OnEveryCore(platform::WorkerPool& pool, std::size_t count, Progress* progress, Task&& task)
{
    std::mutex reporting;
    std::atomic<std::size_t> done{0};
    platform::TaskGroup group(pool);
    for (std::size_t index = 0; index < count; ++index) {
        group.Post([&, index] {
            // A cancel does not drop the tasks still waiting: each runs with the flag set, so that
            // its slot gets a result too.
            task(index, progress != nullptr && progress->Cancelled());
            const std::size_t finished = ++done;
            if (progress != nullptr) {
                const std::lock_guard<std::mutex> hold(reporting);
                // Runs from 1 to 100: with 4 files the first one done gives 1 + 99 / 4 = 25 and
                // the last gives 100. The 0 after the wait is thus never mistaken for a step of
                // the work.
                progress->SetMeter(static_cast<int>(1 + finished * 99 / count));
            }
        });
    }
    // The tasks hold references to the locals above and to the caller's task, so none may outlive
    // this call.
    group.Wait();
    if (progress != nullptr)
        progress->SetMeter(0);
}

} // namespace

FileStamp CurrentStamp(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    FileStamp stamp;
    const fs::file_status status = fs::status(path, error);
    // A directory, a device or a missing file leaves known false.
    if (error || !fs::is_regular_file(status))
        return stamp;
    stamp.size = fs::file_size(path, error);
    const auto time = fs::last_write_time(path, error);
    // Counted from the file clock's own epoch, so the number serves only for comparison with
    // another stamp made here.
    stamp.modified =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    stamp.known = !error;
    return stamp;
}

ReplaceInFiles::ReplaceInFiles(search::Matcher matcher, std::string replacement, bool binaryToo,
                               platform::WorkerPool& pool)
    : m_matcher(std::move(matcher)), m_replacement(std::move(replacement)), m_binaryToo(binaryToo),
      m_pool(pool)
{
}

std::string ReplaceInFiles::Refusal() const
{
    if (m_matcher.Text().empty())
        return "the search text is empty";
    // The marker is special only as plain text; an expression spelled the same way passes this
    // test.
    if (!m_matcher.IsRegex() && m_matcher.Text() == search::kListAllMarker)
        return "the search text lists files without reading them; it matches no text to replace";
    if (m_matcher.IsRegex() && m_matcher.Regex().Multiline())
        return "a replace goes line by line; a match across line ends is not replaced";
    return {};
}

FilePlan ReplaceInFiles::PlanFile(const std::string& path, std::size_t changesKept) const
{
    FilePlan plan;
    plan.path = path;
    // Taken before the read: if the file is written to meanwhile, its later time differs from the
    // planned one and ApplyFile notices. A stamp taken afterwards would hide that.
    const FileStamp before = CurrentStamp(path);
    LineReplacer replacer(m_matcher, m_replacement);
    PlanSink sink(plan, changesKept);
    FileRewrite pass(replacer, m_binaryToo);
    const FileRewrite::Outcome outcome = pass.Run(path, sink);
    plan.encoding = pass.Encoding();
    plan.matches = pass.Matches();
    plan.problem = OutcomeText(outcome, pass);
    // Size and hash describe the bytes the pass read, the time comes from before it. The stamp
    // counts as known only after a complete pass, since a partial hash could match nothing later.
    plan.stamp = {pass.Size(), before.modified, pass.Hash(), before.known && outcome == FileRewrite::Outcome::Done};
    return plan;
}

std::vector<FilePlan> ReplaceInFiles::Plan(const std::vector<std::string>& paths,
                                           std::size_t changesKept, Progress* progress) const
{
    std::vector<FilePlan> plans(paths.size());
    OnEveryCore(m_pool, paths.size(), progress, [&](std::size_t index, bool cancelled) {
        if (cancelled)
            plans[index].path = paths[index];
        else
            plans[index] = PlanFile(paths[index], changesKept);
    });
    return plans;
}

FileResult ReplaceInFiles::ApplyFile(const FilePlan& plan, std::size_t index,
                                     ReplaceJournal* journal) const
{
    FileResult result{plan.path, FileOutcome::Failed, 0, plan.problem};
    if (!plan.problem.empty())
        return result;
    result.outcome = FileOutcome::Unchanged;
    // With a known stamp the plan's count is enough to leave the file unopened. Without one the
    // pass itself has to find out whether there is anything to replace.
    if (plan.stamp.known && plan.ChosenMatches() == 0)
        return result;
    if (plan.stamp.known && !SameFile(plan.stamp, CurrentStamp(plan.path))) {
        result.outcome = FileOutcome::Changed;
        result.detail = "it changed after the replace was planned";
        return result;
    }
    platform::FileWriter writer;
    if (!writer.Open(plan.path)) {
        result.outcome = FileOutcome::Failed;
        result.detail = writer.Error();
        return result;
    }
    // The pass is given a pointer to this list, so it must live as long as the pass.
    const std::vector<std::uint64_t> skipped = plan.SkippedMatches();
    LineReplacer replacer(m_matcher, m_replacement);
    FileRewrite pass(replacer, m_binaryToo, &skipped);
    // WriterSink uses only the new bytes, never a line number.
    pass.SetCountLines(false);
    WriterSink sink(writer);
    const FileRewrite::Outcome outcome = pass.Run(plan.path, sink);
    if (outcome == FileRewrite::Outcome::NotText) {
        result.detail = "it is a binary file"; // and no plan said otherwise
        return result;
    }
    // From here on a return that sets no other outcome reports a failure.
    result.outcome = FileOutcome::Failed;
    if (outcome != FileRewrite::Outcome::Done) {
        // The sink stops a pass only when the writer refuses bytes, so the reason is the writer's.
        result.detail = outcome == FileRewrite::Outcome::Stopped ? writer.Error()
                                                                 : OutcomeText(outcome, pass);
        return result;
    }
    // Catches what size and time could not show, and a change made between that comparison and the
    // read. Nothing is committed yet, so returning leaves the file as it is.
    if (plan.stamp.known && (pass.Size() != plan.stamp.size || pass.Hash() != plan.stamp.hash)) {
        result.outcome = FileOutcome::Changed;
        result.detail = "it changed after the replace was planned";
        return result;
    }
    if (pass.Applied() == 0) {
        result.outcome = FileOutcome::Unchanged;
        return result;
    }
    // Built from the bytes just read and not from the plan, whose stamp may be unknown.
    const FileStamp before{pass.Size(), 0, pass.Hash(), true};
    // Must come before the commit, while the path still leads to the old contents; afterwards the
    // backup would hold the new ones.
    if (journal != nullptr && !journal->Keep(index, plan.path, before, sink.Written(), result.detail)) {
        result.detail = "no backup could be made: " + result.detail;
        return result;
    }
    // If this fails the journal already has an entry for the file. An undo copes with that: it
    // finds the old bytes in place and counts the file as put back.
    if (!writer.Commit()) {
        result.detail = writer.Error();
        return result;
    }
    result.outcome = FileOutcome::Replaced;
    result.replaced = pass.Applied();
    return result;
}

std::vector<FileResult> ReplaceInFiles::Apply(const std::vector<FilePlan>& plans,
                                              ReplaceJournal* journal, Progress* progress) const
{
    std::vector<FileResult> results(plans.size());
    // The index picks the result slot and also names the file's backup inside the journal folder,
    // so it must be the plan's own position.
    OnEveryCore(m_pool, plans.size(), progress, [&](std::size_t index, bool cancelled) {
        if (cancelled)
            results[index] = {plans[index].path, FileOutcome::NotDone, 0, {}};
        else
            results[index] = ApplyFile(plans[index], index, journal);
    });
    return results;
}

bool ReplaceInFiles::Diff(const FilePlan& plan, const std::function<void(std::string_view)>& out,
                          std::string& error) const
{
    if (!plan.problem.empty()) {
        error = plan.problem;
        return false;
    }
    const std::vector<std::uint64_t> skipped = plan.SkippedMatches();
    LineReplacer replacer(m_matcher, m_replacement);
    FileRewrite pass(replacer, m_binaryToo, &skipped);
    UnifiedDiff diff(plan.path, out);
    const FileRewrite::Outcome outcome = pass.Run(plan.path, diff);
    // A binary file has no diff, which is not an error.
    if (outcome == FileRewrite::Outcome::NotText)
        return true;
    if (outcome != FileRewrite::Outcome::Done) {
        error = OutcomeText(outcome, pass);
        return false;
    }
    // The hash is complete only after the whole pass, so this comparison cannot come earlier;
    // Finish is reached only when it holds.
    if (plan.stamp.known && (pass.Size() != plan.stamp.size || pass.Hash() != plan.stamp.hash)) {
        error = "it changed after the replace was planned";
        return false;
    }
    diff.Finish();
    return true;
}

} // namespace text
