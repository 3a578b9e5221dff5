#include "cli/SearchCommand.h"

#include "cli/ArgParser.h"
#include "cli/FileLoad.h"
#include "cli/IntArgument.h"
#include "platform/CodePage.h"
#include "platform/Console.h"
#include "search/SearchThd.h"
#include "text/TextBuf.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace cli {
namespace {

// The options bar holds at most this much of a search text or a specification list.
constexpr std::size_t kMaxCriteriaLength = 511;
constexpr auto kStatusInterval = std::chrono::milliseconds(100);

std::string JoinLists(const std::vector<std::string>& lists)
{
    std::string joined;
    for (const std::string& list : lists)
        joined.append(joined.empty() ? "" : ";").append(list);
    return joined;
}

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

// Waits for the search's end; meanwhile shows its status and turns Ctrl+C into Cancel.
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
                     std::strerror(problem.error));
    }
}

bool PrintFound(const std::vector<std::string>& found, char terminator)
{
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (const std::string& path : found) {
        std::fwrite(path.data(), 1, path.size(), stdout);
        std::fputc(terminator, stdout);
    }
    return FinishOutput("search");
}

// Each found file loaded as the viewer loads it, and every line of it that successive finds
// stop at as FILE:LINE:COLUMN:TEXT (1-based, the column a byte offset in the stored line). A
// file that can no longer be loaded is said on standard error and left out.
bool PrintMatchingLines(const std::vector<std::string>& found, const search::CSearchCrit& criteria,
                        int tabSize)
{
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (const std::string& path : found) {
        text::CTextBuf file;
        if (!LoadFile("search", path, tabSize, file))
            continue;
        text::LineIndex line = 0;
        std::size_t column = 0;
        while (line < file.GetLineCount()
               && file.FindText(criteria.m_text, criteria.m_matchCase, line, column,
                                criteria.m_wholeWords)) {
            const std::string_view shown = *file.GetLinePos(line);
            std::fwrite(path.data(), 1, path.size(), stdout);
            std::printf(":%lld:%zu:", static_cast<long long>(line + 1), column + 1);
            std::fwrite(shown.data(), 1, shown.size(), stdout);
            std::fputc('\n', stdout);
            ++line;
        }
    }
    return FinishOutput("search");
}

} // namespace

int RunSearch(int argc, char** argv)
{
    ArgParser args({{'t', "text", true},  {'f', "specs", true}, {'p', "paths", true},
                    {'r', "deep", false}, {'c', "case", false}, {'w', "words", false},
                    {'x', "skip", true},  {'0', "null", false}, {'j', "threads", true},
                    {'n', "line-number", false}, {'T', "tab-size", true},
                    {'h', "help", false}});
    if (!args.Parse(argc, argv))
        return UsageError("search", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kSearchCommand);
    if (!args.Has("text"))
        return UsageError("search", "needs a search text (-t TEXT)");

    search::CSearchCrit criteria;
    criteria.m_text = args.Values("text").back();
    criteria.m_specs = args.Has("specs") ? JoinLists(args.Values("specs")) : ".*";
    criteria.m_paths = JoinLists(args.Values("paths"));
    criteria.m_skipFolders = JoinLists(args.Values("skip"));
    if (criteria.m_text.empty())
        return UsageError("search", "the search text is empty");
    if (criteria.m_specs.empty())
        return UsageError("search", "the file specification list is empty");
    if (criteria.m_text.size() > kMaxCriteriaLength || criteria.m_specs.size() > kMaxCriteriaLength)
        return UsageError("search", "the search text and the specifications hold at most 511 bytes");
    int threads = 0;
    if (args.Has("threads")
        && (!ParseIntArgument(args.Values("threads").back(), threads) || threads < 0
            || threads > static_cast<int>(search::CSearchThd::kMaxThreads)))
        return UsageError("search", "the thread count must be a whole number from 0 to 1024");
    int tabSize;
    if (const char* error = ReadTabSize(args, tabSize))
        return UsageError("search", error);
    const bool lineNumbers = args.Has("line-number");
    if (lineNumbers && args.Has("null"))
        return UsageError("search", "-n prints lines: it cannot be used with -0");
    if (lineNumbers && criteria.m_text == search::kListAllMarker)
        return UsageError("search", "-n needs a text to find in the lines, not \\?");
    criteria.m_specs = platform::LowerCased(criteria.m_specs);
    criteria.m_deep = args.Has("deep");
    criteria.m_matchCase = args.Has("case");
    criteria.m_wholeWords = args.Has("words");
    std::vector<std::string> wholePaths = args.Operands();
    if (criteria.m_paths.empty() && wholePaths.empty())
        wholePaths.emplace_back(".");

    SearchWaiter waiter;
    search::CSearchThd search(criteria, [&waiter](int) { waiter.Done(); }, std::move(wholePaths));
    search.SetThreads(static_cast<unsigned>(threads));
    StatusLine status(platform::StandardErrorIsTerminal());
    search.Progress().SetWindowExists(true); // nothing to show, but the walk needs its window
    platform::CatchInterrupt();
    if (!search.Start()) {
        std::fputs("trawlix-cli search: cannot start the search thread\n", stderr);
        return kExitFailure;
    }
    waiter.Wait(search, status);
    search.Wait();
    status.Clear();
    PrintProblems(search.Problems());
    if (search.Progress().IsCancelled())
        std::fputs("trawlix-cli search: cancelled; the files found so far follow\n", stderr);
    const bool printed = lineNumbers ? PrintMatchingLines(search.Found(), criteria, tabSize)
                                     : PrintFound(search.Found(), args.Has("null") ? '\0' : '\n');
    if (!printed)
        return kExitFailure;
    if (!search.Found().empty())
        return kExitSuccess;
    return search.Problems().empty() ? kExitFailure : kExitNotSearched;
}

} // namespace cli
