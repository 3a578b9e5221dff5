#include "cli/SearchCommand.h"

#include "cli/ArgParser.h"
#include "cli/ExitStatus.h"
#include "cli/FileLoad.h"
#include "cli/FilterOptions.h"
#include "cli/InputFiles.h"
#include "cli/InterruptWatch.h"
#include "cli/IntArgument.h"
#include "cli/LineStarts.h"
#include "cli/MatchOutput.h"
#include "cli/OutputOptions.h"
#include "cli/SearchOperands.h"
#include "cli/ShownText.h"
#include "cli/SearchTextArgument.h"
#include "cli/WalkArguments.h"
#include "platform/CodePage.h"
#include "platform/Console.h"
#include "platform/Descriptors.h"
#include "platform/FileStatus.h"
#include "platform/Wildcard.h"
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
#include <set>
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
        std::string shown = std::to_string(progress.FoundCount()) + " found  " + ShownText(m_text);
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

// Found files are printed as the search commits them, in large writes that the waiter passes
// on at least every status interval.
void BufferOutput()
{
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

// What search prints of each found file.
enum class Listing { Paths, WithoutMatch, Counts, Lines, Quiet };

// One search's whole request: the criteria, how the found are printed, and the state that
// the searches of its runs share.
struct SearchRequest {
    search::CSearchCrit criteria;
    const search::Matcher& matcher;
    Listing listing = Listing::Paths;
    LineOptions lines;
    ContextLines context;
    int tabSize = 0;
    unsigned threads = 0;
    bool debugSkips = false; // each entry left out said on standard error
    bool stats = false;      // what became of every entry, after each search
    std::vector<std::string> excludedNames; // -g '!GLOB': found files of these names are dropped

    bool Excluded(const std::string& path) const
    {
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        for (const std::string& pattern : excludedNames)
            if (platform::MatchWildcard(pattern, name))
                return true;
        return false;
    }
};

// The found files as the request prints them, on the search thread; the names of spooled
// inputs as they are shown.
class FoundPrinter {
public:
    FoundPrinter(const SearchRequest& request, const InputFiles& inputs, MatchOutput& output)
        : m_request(request), m_inputs(inputs), m_output(output)
    {
    }

    const std::string& Shown(const std::string& path) const
    {
        const std::string* shown = m_inputs.ShownName(path);
        return shown != nullptr ? *shown : path;
    }

    void Print(const std::string& path, const search::FoundLines& found)
    {
        if (m_request.Excluded(path))
            return;
        switch (m_request.listing) {
        case Listing::Paths:
            m_output.Path(Shown(path));
            break;
        case Listing::Counts:
            if (Loaded(path, found))
                m_output.Count(Shown(path), std::min<std::uint64_t>(found.lines.size() + found.more,
                                                                   m_request.lines.maxCount));
            break;
        case Listing::Lines:
            if (Loaded(path, found))
                PrintLines(path, found);
            break;
        case Listing::WithoutMatch:
        case Listing::Quiet:
            break;
        }
    }

    bool Failed() const { return m_failed; }

private:
    // A file that can no longer be loaded is said on standard error and left out, a load cut
    // short is said and its lines kept.
    bool Loaded(const std::string& path, const search::FoundLines& found)
    {
        if (!found.loaded) {
            std::fprintf(stderr, "trawlix-cli search: cannot load %s: %s\n",
                         Shown(path).c_str(), found.notice.c_str());
            m_failed = true;
            return false;
        }
        if (!found.notice.empty())
            std::fprintf(stderr, "trawlix-cli search: %s: %s\n", Shown(path).c_str(),
                         found.notice.c_str());
        return true;
    }

    void PrintLines(const std::string& path, const search::FoundLines& found)
    {
        const std::optional<platform::FileStatus> status = platform::StatusOfPath(path);
        m_output.StartFile(Shown(path));
        if (m_output.Style().json) {
            LineStarts starts(path);
            m_output.Found(found, status ? status->size : 0, &starts);
        } else {
            m_output.Found(found, 0, nullptr);
        }
    }

    const SearchRequest& m_request;
    const InputFiles& m_inputs;
    MatchOutput& m_output;
    bool m_failed = false;
};

// Runs one search of the request over a run's folders or files, printing as it goes; the
// files found, in order. With listAll the text is not looked for: every file the walk takes.
std::vector<std::string> RunOne(const SearchRequest& request, const SearchRun& run,
                                FoundPrinter* printer, ExitStatus& status, bool listAll = false)
{
    search::CSearchCrit criteria = request.criteria;
    if (!run.pathList)
        criteria.m_paths.clear();
    if (listAll) {
        criteria.m_text = search::kListAllMarker;
        criteria.m_regex = false;
    }
    SearchWaiter waiter;
    search::CSearchThd search(criteria, [&waiter](int) { waiter.Done(); },
                              run.files ? std::vector<std::string>() : run.items);
    if (run.files)
        search.SetFilesToTest(run.items);
    search.SetThreads(request.threads);
    std::optional<text::MatchingLines> matching;
    const bool lines = request.listing == Listing::Lines || request.listing == Listing::Counts;
    if (lines && !listAll) {
        const bool counts = request.listing == Listing::Counts;
        const OutputStyle& style = request.lines.style;
        std::size_t most = request.lines.maxCount == UINT64_MAX ? 0 : request.lines.maxCount;
        if (counts)
            most = 1; // the rest are counted
        matching.emplace(request.matcher,
                         text::MatchingLines::Options{.tabSize = request.tabSize,
                                                      .most = most,
                                                      .spans = style.color || style.json,
                                                      .before = request.context.before,
                                                      .after = request.context.after});
        search.SetLineFinder([&matching](const std::string& path, search::FoundLines& found) {
            matching->FindInFile(path, found);
        });
        search.SetFileDecider([&matching](const search::WalkFile& file, search::FoundLines& found) {
            matching->DecideFile(file, found);
        });
    }
    if (request.debugSkips)
        search.SetSkipSink([](const std::string& path, const std::string& reason) {
            std::fprintf(stderr, "trawlix-cli search: skipped %s: %s\n", path.c_str(),
                         reason.c_str());
        });
    const bool quiet = request.listing == Listing::Quiet && !listAll;
    // Plain lines are printed as they are found, when nothing found before them waits; a JSON
    // file's records and a count wait for the whole file.
    const bool linesEarly = request.listing == Listing::Lines && !request.lines.style.json;
    search.SetFoundSink(
        [&, printer, quiet](const std::string& path, search::FoundLines& found) {
            if (quiet && !request.Excluded(path))
                search.Progress().Cancel(); // one match says it all
            else if (printer != nullptr)
                printer->Print(path, found);
        },
        linesEarly);
    // What is found is printed while the search runs: a status line would break into it.
    StatusLine statusLine(platform::StandardErrorIsTerminal()
                          && !platform::StandardOutputIsTerminal());
    search.Progress().SetWindowExists(true); // nothing to show, but the walk needs its window
    if (!search.Start()) {
        std::fputs("trawlix-cli search: cannot start the search thread\n", stderr);
        status.Failed();
        return {};
    }
    if (search.Fit().slowed)
        TellSlowerWalk(search.Fit());
    waiter.Wait(search, statusLine);
    search.Wait();
    statusLine.Clear();
    SaySearchProblems("search", search.Problems());
    if (!search.Problems().empty())
        status.Failed();
    if (request.stats && !listAll)
        PrintStats(search.Found().size(), search.Progress().Counts(), criteria.m_deep);
    if (platform::InterruptRequested())
        status.Interrupted();
    std::vector<std::string> kept;
    for (const std::string& path : search.Found())
        if (listAll || !request.Excluded(path))
            kept.push_back(path);
    return kept;
}

// -L: the files of the run that the text is not found in, in the walk's order: every file the
// walk takes, less those that the same files tested for the text give.
void ListWithoutMatch(const SearchRequest& request, const SearchRun& run, FoundPrinter& printer,
                      MatchOutput& output, ExitStatus& status)
{
    const std::vector<std::string> all =
        run.files ? run.items : RunOne(request, run, nullptr, status, true);
    if (all.empty() || platform::InterruptRequested())
        return;
    const SearchRun tested{true, false, all};
    const std::vector<std::string> found = RunOne(request, tested, nullptr, status);
    const std::set<std::string> holding(found.begin(), found.end());
    for (const std::string& path : all) {
        if (holding.count(path) == 0 && !request.Excluded(path)) {
            output.Path(printer.Shown(path));
            status.Matched(true);
        }
    }
}

// How the found are printed, from the options; the usage error's text, or null.
const char* ReadListing(const ArgParser& args, SearchRequest& request)
{
    const bool lineForm = args.Has("line-number") || args.Has("column")
                          || args.Has("no-line-number") || args.Has("json");
    int asked = (args.Has("files-without-match") ? 1 : 0) + (args.Has("count") ? 1 : 0)
                + (args.Has("quiet") ? 1 : 0) + (lineForm ? 1 : 0);
    if (asked > 1)
        return "-L, -c, -q and the line forms (-n, --column, --no-line-number, --json) go one "
               "at a time";
    request.listing = args.Has("files-without-match") ? Listing::WithoutMatch
                      : args.Has("count")             ? Listing::Counts
                      : args.Has("quiet")             ? Listing::Quiet
                      : lineForm                      ? Listing::Lines
                                                      : Listing::Paths;
    if (request.context.asked && request.listing != Listing::Lines)
        return "-A, -B and -C print lines around matching lines: they go with -n";
    const bool readsLines =
        request.listing == Listing::Lines || request.listing == Listing::Counts;
    if (readsLines && request.criteria.m_text == search::kListAllMarker
        && !request.criteria.m_regex)
        return "-n and -c need a text to find in the lines, not \\?";
    request.lines.style.separateGroups = request.context.asked;
    return nullptr;
}

} // namespace

int RunSearch(int argc, char** argv)
{
    ArgParser args(kSearch);
    if (!args.Parse(argc, argv))
        return UsageError("search", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kSearchCommand);
    if (args.Has("type-list")) {
        std::fputs(TypeList(args).c_str(), stdout);
        return FinishOutput("search") ? kExitSuccess : kExitError;
    }
    if (args.Has("multiline") && !args.Has("regex"))
        return UsageError("search", "--multiline goes with a regular expression (-e)");
    std::vector<std::string> operands = args.Operands();
    const std::optional<search::Matcher> matcher =
        ReadSearchText("search", args, {.operands = &operands});
    if (!matcher)
        return kExitUsage;

    WalkArguments walk;
    if (const std::string error = ReadWalkArguments(args, *matcher, operands, walk);
        !error.empty())
        return UsageError("search", error.c_str());
    SearchRequest request{walk.criteria, *matcher, Listing::Paths, {}, {}, 0, walk.threads,
                          args.Has("debug-skips"), args.Has("stats"), walk.excludedNames};
    const search::CSearchCrit& criteria = request.criteria;
    if (const char* error = ReadTabSize(args, request.tabSize, 0))
        return UsageError("search", error);
    if (const char* error = ReadContext(args, request.context))
        return UsageError("search", error);
    if (const char* error = ReadLineOptions(args, true, request.lines))
        return UsageError("search", error);
    if (const char* error = ReadListing(args, request))
        return UsageError("search", error);

    InputFiles inputs;
    const SearchOperands found = ReadSearchOperands(operands, !criteria.m_paths.empty(), inputs);
    ExitStatus status;
    for (const std::string& unreadable : found.unreadable)
        std::fprintf(stderr, "trawlix-cli search: cannot read %s\n", unreadable.c_str());
    if (!found.unreadable.empty())
        status.Failed();
    SaySearchProblems("search", found.problems);
    if (!found.problems.empty())
        status.Failed();

    BufferOutput();
    MatchOutput output(request.lines.style);
    FoundPrinter printer(request, inputs, output);
    // A search stops soon after Ctrl+C; one inside a huge file, at the file's end: not waited for.
    const InterruptWatch interrupts(std::chrono::seconds(1),
                                    "trawlix-cli search: cancelled; what is above was found so "
                                    "far\n");
    for (const SearchRun& run : found.runs) {
        if (request.listing == Listing::WithoutMatch)
            ListWithoutMatch(request, run, printer, output, status);
        else
            status.Matched(!RunOne(request, run, &printer, status).empty());
        if (platform::InterruptRequested()
            || (request.listing == Listing::Quiet && status.AnyMatched()))
            break;
    }
    output.Finish();
    if (printer.Failed())
        status.Failed();
    if (platform::InterruptRequested())
        std::fputs(request.listing == Listing::Lines
                       ? "trawlix-cli search: cancelled; the lines above are those of the "
                         "files found so far\n"
                       : "trawlix-cli search: cancelled; the files above are those found "
                         "so far\n",
                   stderr);
    if (!FinishOutput("search"))
        return kExitError;
    return status.Code(request.listing == Listing::Quiet);
}

} // namespace cli
