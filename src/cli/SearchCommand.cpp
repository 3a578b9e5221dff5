#include "cli/SearchCommand.h"

#include "cli/ArgParser.h"
#include "cli/FileLoad.h"
#include "cli/FilterOptions.h"
#include "cli/IntArgument.h"
#include "cli/SearchTextArgument.h"
#include "cli/WalkArguments.h"
#include "platform/CodePage.h"
#include "platform/Console.h"
#include "platform/Descriptors.h"
#include "search/GroupedLines.h"
#include "search/SearchThd.h"
#include "search/SkipSummary.h"
#include "search/SpecList.h"
#include "text/MatchingLines.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cli {
namespace {

constexpr auto kStatusInterval = std::chrono::milliseconds(100);

// One self-overwriting line on a terminal's standard error: how many files were found so far
// and the search's latest status.
class StatusLine {
public:
    explicit StatusLine(bool enabled) : m_enabled(enabled) {}

    void Show(search::SearchProgress& progress)
    {
        if (!m_enabled || !progress.TakeStatus(m_text))
            return;
        std::string shown = std::to_string(progress.FoundCount()) + " found  ";
        for (char c : m_text)
            shown.push_back(static_cast<unsigned char>(c) < 32 || c == 0x7f ? '?' : c);
        std::size_t fit = platform::TerminalColumns() - 1;
        if (shown.size() > fit) {
            while (fit > 0 && (static_cast<unsigned char>(shown[fit]) & 0xC0) == 0x80)
                --fit; // never cut a multi-byte character in two
            shown.resize(fit);
        }
        std::fprintf(stderr, "\r%s\x1b[K", shown.c_str());
        m_shown = true;
    }

    void Clear()
    {
        if (m_shown)
            std::fputs("\r\x1b[K", stderr);
        m_shown = false;
    }

private:
    bool m_enabled;
    bool m_shown = false;
    std::string m_text;
};

// Waits for the search's end; meanwhile shows its status, turns Ctrl+C into Cancel and passes
// on what was printed, so that a found file reaches a pipe or a terminal soon after the search
// commits it, not when a buffer fills.
class SearchWaiter {
public:
    void Done()
    {
        std::lock_guard lock(m_lock);
        m_done = true;
        m_ended.notify_one();
    }

    void Wait(search::CSearchThd& search, StatusLine& status)
    {
        std::unique_lock lock(m_lock);
        while (!m_ended.wait_for(lock, kStatusInterval, [this] { return m_done; })) {
            if (platform::InterruptRequested())
                search.Progress().Cancel();
            status.Show(search.Progress());
            std::fflush(stdout);
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
};

// Each path that could not be searched, with the system's reason, on standard error; control
// bytes of a name are shown as '?' so that a name cannot break the line or move the cursor.
void PrintProblems(const std::vector<search::SearchProblem>& problems)
{
    for (const search::SearchProblem& problem : problems) {
        std::string shown;
        for (char c : problem.path)
            shown.push_back(static_cast<unsigned char>(c) < 32 || c == 0x7f ? '?' : c);
        std::fprintf(stderr, "trawlix-cli search: %s: %s\n", shown.c_str(),
                     search::DescribeSearchError(problem.error).c_str());
    }
}

// What the limit of open files cost the walk, said once.
void TellSlowerWalk(const search::WalkFit& fit)
{
    std::fprintf(stderr,
                 "trawlix-cli search: the limit of open files (ulimit -n %zu) leaves few for "
                 "the search: it walks on %u thread%s and keeps at most %zu folders open at "
                 "once, which may take longer\n",
                 platform::DescriptorLimit(), fit.threads, fit.threads == 1 ? "" : "s",
                 fit.depthKeptOpen);
}

// Found files are printed as the search commits them, in large writes that the waiter passes
// on at least every status interval.
// The end text, then what became of every entry the walk read, one count a line.
void PrintStats(std::size_t found, const search::SkipCounts& counts, bool deep)
{
    std::fprintf(stderr, "trawlix-cli search: %s\n", search::SkipSummary(found, counts, deep).c_str());
    const auto line = [](std::uint64_t count, const char* what) {
        std::fprintf(stderr, "  %12s %s\n", search::GroupedNumber(count).c_str(), what);
    };
    line(counts.entries, "entries read, each one of:");
    line(counts.found, "files found");
    line(counts.notMatched, "files tested without a match");
    line(counts.unreadable, "files or folders that could not be read");
    line(counts.folders, "folders entered");
    line(counts.containers, "archives and documents looked inside");
    for (std::size_t i = 0; i < search::kSkipReasons; ++i) {
        const auto reason = static_cast<search::SkipReason>(i);
        std::fprintf(stderr, "  %12s skipped: %s\n", search::GroupedNumber(counts[reason]).c_str(),
                     search::SkipPhrase(reason));
    }
}

void BufferOutput()
{
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

// In one write, so that the waiter's flush from its own thread never splits a path from its
// terminator; line is reused from path to path.
void PrintPath(const std::string& path, char terminator, std::string& line)
{
    line.assign(path).push_back(terminator);
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Each found file's matching lines as FILE:LINE:COLUMN:TEXT (1-based, the column a byte offset
// in the stored line), printed as the search commits the file; a file that can no longer be
// loaded is said on standard error and left out, a load cut short is said and its lines kept.
class LinePrinter {
public:
    explicit LinePrinter(bool withContext) : m_groups(withContext) {}

    void Print(const std::string& path, const search::FoundLines& found)
    {
        if (!found.loaded) {
            std::fprintf(stderr, "trawlix-cli search: cannot load %s: %s\n", path.c_str(),
                         found.notice.c_str());
            return;
        }
        if (!found.notice.empty())
            std::fprintf(stderr, "trawlix-cli search: %s: %s\n", path.c_str(),
                         found.notice.c_str());
        m_groups.StartFile(path);
        m_out.clear();
        m_groups.AppendFound(m_out, found);
        std::fwrite(m_out.data(), 1, m_out.size(), stdout);
    }

private:
    search::GroupedLines m_groups;
    std::string m_out; // one file's lines, reused
};

} // namespace

int RunSearch(int argc, char** argv)
{
    ArgParser args(kSearch);
    if (!args.Parse(argc, argv))
        return UsageError("search", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kSearchCommand);
    if (args.Has("type-list")) {
        std::fputs(TypeList().c_str(), stdout);
        return FinishOutput("search") ? kExitSuccess : kExitFailure;
    }
    if (args.Has("multiline") && !args.Has("regex"))
        return UsageError("search", "--multiline goes with a regular expression (-e)");
    std::vector<std::string> wholePaths = args.Operands();
    const std::optional<search::Matcher> matcher =
        ReadSearchText("search", args, {.operands = &wholePaths});
    if (!matcher)
        return kExitUsage;

    WalkArguments walk;
    if (const std::string error = ReadWalkArguments(args, *matcher, std::move(wholePaths), walk);
        !error.empty())
        return UsageError("search", error.c_str());
    const search::CSearchCrit& criteria = walk.criteria;
    int tabSize;
    if (const char* error = ReadTabSize(args, tabSize))
        return UsageError("search", error);
    ContextLines context;
    if (const char* error = ReadContext(args, context))
        return UsageError("search", error);
    const bool lineNumbers = args.Has("line-number");
    if (!lineNumbers && context.asked)
        return UsageError("search", "-A, -B and -C print lines around matching lines: they go with -n");
    if (lineNumbers && args.Has("null"))
        return UsageError("search", "-n prints lines: it cannot be used with -0");
    if (lineNumbers && criteria.m_text == search::kListAllMarker && !criteria.m_regex)
        return UsageError("search", "-n needs a text to find in the lines, not \\?");

    SearchWaiter waiter;
    search::CSearchThd search(criteria, [&waiter](int) { waiter.Done(); }, std::move(walk.wholePaths));
    search.SetThreads(walk.threads);
    BufferOutput();
    std::optional<LinePrinter> printer;
    std::optional<text::MatchingLines> matching;
    if (!lineNumbers) {
        search.SetFoundSink([terminator = args.Has("null") ? '\0' : '\n', line = std::string()](
                                const std::string& path, search::FoundLines&) mutable {
            PrintPath(path, terminator, line);
        });
    } else {
        printer.emplace(context.asked);
        matching.emplace(*matcher, text::MatchingLines::Options{.tabSize = tabSize,
                                                                .spans = false,
                                                                .before = context.before,
                                                                .after = context.after});
        search.SetLineFinder([&matching](const std::string& path, search::FoundLines& lines) {
            matching->FindInFile(path, lines);
        });
        search.SetFileDecider([&matching](const std::string& path, search::FoundLines& lines) {
            matching->DecideFile(path, lines);
        });
        search.SetFoundSink([&printer](const std::string& path, search::FoundLines& lines) {
            printer->Print(path, lines);
        });
    }
    if (args.Has("debug-skips"))
        search.SetSkipSink([](const std::string& path, const std::string& reason) {
            std::fprintf(stderr, "trawlix-cli search: skipped %s: %s\n", path.c_str(),
                         reason.c_str());
        });
    // What is found is printed while the search runs: a status line would break into it.
    StatusLine status(platform::StandardErrorIsTerminal() &&
                      !platform::StandardOutputIsTerminal());
    search.Progress().SetWindowExists(true); // nothing to show, but the walk needs its window
    platform::CatchInterrupt();
    if (!search.Start()) {
        std::fputs("trawlix-cli search: cannot start the search thread\n", stderr);
        return kExitFailure;
    }
    if (search.Fit().slowed)
        TellSlowerWalk(search.Fit());
    waiter.Wait(search, status);
    search.Wait();
    status.Clear();
    PrintProblems(search.Problems());
    if (args.Has("stats"))
        PrintStats(search.Found().size(), search.Progress().Counts(), criteria.m_deep);
    if (search.Progress().IsCancelled())
        std::fputs(lineNumbers ? "trawlix-cli search: cancelled; the lines above are those of the "
                                 "files found so far\n"
                               : "trawlix-cli search: cancelled; the files above are those found "
                                 "so far\n",
                   stderr);
    if (!FinishOutput("search"))
        return kExitFailure;
    if (!search.Found().empty())
        return kExitSuccess;
    return search.Problems().empty() ? kExitFailure : kExitNotSearched;
}

} // namespace cli
