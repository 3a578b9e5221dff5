// How soon a search commits what it finds, on the pool and on one thread, and what a cancel
// leaves. The corpus, generated once under ${TMPDIR:-/tmp}/trawlix-stream-corpus: 200 folders of
// 1,000 small files and one flat folder of 100,000, one file in a thousand holding the text.
//
//   build/bench_stream [RUNS]      (default 5 runs of each kind)
//
// Printed for the default threads (one per core) beside one thread:
//   - the whole search and its first commit;
//   - lag: the k-th file's commit minus the k-th file's commit on one thread, the most over all
//     k (below 0: every file came earlier than on one thread);
//   - with lines found (the finder notes when each found file was decided): commit minus the
//     moment the file and every found file before it were decided. Files without the text are
//     decided unseen, so this is an upper bound of the wait between "decided" and "committed";
//   - cancels at random moments: how many committed nothing, and how many committed fewer
//     files than one thread had by the same moment.
#include "search/SearchCrit.h"
#include "search/SearchThd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 1000;
constexpr int kFlatFiles = 100'000;
constexpr int kOneIn = 1000;
constexpr int kCancels = 20;

void WriteFile(const std::string& path, bool holdsText)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs(holdsText ? "a needle here\n" : "nothing here\n", file);
    std::fclose(file);
}

std::string Corpus()
{
    const char* temporary = std::getenv("TMPDIR");
    const std::string path =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
        "/trawlix-stream-corpus";
    if (std::filesystem::exists(path))
        return path;
    std::fprintf(stderr, "Building %s ...\n", path.c_str());
    const std::string part = path + ".part";
    std::filesystem::remove_all(part);
    int made = 0;
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string dir = part + "/tree/d" + std::to_string(folder);
        std::filesystem::create_directories(dir);
        for (int file = 0; file < kFilesPerFolder; ++file)
            WriteFile(dir + "/f" + std::to_string(file), ++made % kOneIn == 0);
    }
    std::filesystem::create_directories(part + "/flat");
    for (int file = 0; file < kFlatFiles; ++file)
        WriteFile(part + "/flat/f" + std::to_string(file), ++made % kOneIn == 0);
    std::filesystem::rename(part, path);
    return path;
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

struct Run {
    std::vector<std::string> found;
    std::vector<double> commits;  // seconds from the start, in commit order
    std::vector<double> waits;    // with lines: commit minus decided, in seconds
    double total = 0;
};

Run Search(const std::string& corpus, unsigned threads, bool withLines, double cancelAfter = -1)
{
    search::CSearchCrit criteria{"needle", ".*", corpus + "/tree;" + corpus + "/flat"};
    criteria.m_deep = true;
    search::CSearchThd search(criteria, {});
    search.SetThreads(threads);
    search.Progress().SetWindowExists(true);
    std::mutex lock;
    std::unordered_map<std::string, Clock::time_point> decided;
    Clock::time_point latestDecided{};
    Run run;
    const Clock::time_point start = Clock::now();
    if (withLines)
        search.SetLineFinder([&](const std::string& path, search::FoundLines& lines) {
            lines.loaded = true;
            const Clock::time_point now = Clock::now();
            std::lock_guard guard(lock);
            decided[path] = now;
        });
    search.SetFoundSink([&](const std::string& path, search::FoundLines&) {
        const Clock::time_point now = Clock::now();
        run.found.push_back(path);
        run.commits.push_back(Seconds(now - start));
        if (!withLines)
            return;
        std::lock_guard guard(lock);
        latestDecided = std::max(latestDecided, decided[path]);
        run.waits.push_back(Seconds(now - latestDecided));
    });
    search.Start();
    if (cancelAfter >= 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(cancelAfter));
        search.Progress().Cancel();
    }
    search.Wait();
    run.total = Seconds(Clock::now() - start);
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// The most by which the k-th commit of run came after the k-th of serial.
double Lag(const Run& run, const Run& serial)
{
    double most = -1e9;
    for (std::size_t k = 0; k < std::min(run.commits.size(), serial.commits.size()); ++k)
        most = std::max(most, run.commits[k] - serial.commits[k]);
    return most;
}

std::size_t CommittedBy(const Run& run, double moment)
{
    return static_cast<std::size_t>(
        std::upper_bound(run.commits.begin(), run.commits.end(), moment) - run.commits.begin());
}

void Report(const char* name, const std::vector<Run>& runs, const Run& serial)
{
    std::vector<double> totals, firsts, lags, mostWaits, p99Waits;
    for (const Run& run : runs) {
        totals.push_back(run.total);
        firsts.push_back(run.commits.empty() ? run.total : run.commits.front());
        lags.push_back(Lag(run, serial));
        if (!run.waits.empty()) {
            mostWaits.push_back(*std::max_element(run.waits.begin(), run.waits.end()));
            p99Waits.push_back(Quantile(run.waits, 0.99));
        }
        if (run.found != serial.found)
            std::printf("  %s: a run listed other files than one thread did\n", name);
    }
    std::printf("  %-22s %8.3f %9.1f %11.1f", name, Median(totals), 1000 * Median(firsts),
                1000 * *std::max_element(lags.begin(), lags.end()));
    if (!mostWaits.empty())
        std::printf(" %12.1f %10.1f", 1000 * *std::max_element(mostWaits.begin(), mostWaits.end()),
                    1000 * Median(p99Waits));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string corpus = Corpus();
    Search(corpus, 0, false); // warms the page cache
    std::printf("Corpus %s: %d files, %d holding the text; %u cores; medians of %d runs\n",
                corpus.c_str(), kFolders * kFilesPerFolder + kFlatFiles,
                (kFolders * kFilesPerFolder + kFlatFiles) / kOneIn,
                std::thread::hardware_concurrency(), runs);
    std::printf("  %-22s %8s %9s %11s %12s %10s\n", "search", "total s", "first ms", "lag max ms",
                "wait max ms", "p99 ms");
    for (const bool withLines : {false, true}) {
        const Run serial = Search(corpus, 1, withLines);
        std::vector<Run> serialRuns{serial}, parallelRuns;
        for (int r = 1; r < runs; ++r)
            serialRuns.push_back(Search(corpus, 1, withLines));
        for (int r = 0; r < runs; ++r)
            parallelRuns.push_back(Search(corpus, 0, withLines));
        Report(withLines ? "one thread, lines" : "one thread", serialRuns, serial);
        Report(withLines ? "default threads, lines" : "default threads", parallelRuns, serial);
    }

    const Run serial = Search(corpus, 1, false);
    const double parallelTotal = Search(corpus, 0, false).total;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> moment(0.05 * parallelTotal, 0.95 * parallelTotal);
    int nothing = 0, fewer = 0, notPrefix = 0;
    std::vector<double> shares;
    for (int c = 0; c < kCancels; ++c) {
        const double at = moment(random);
        const Run cancelled = Search(corpus, 0, false, at);
        const std::size_t serialBy = CommittedBy(serial, at);
        nothing += cancelled.found.empty() ? 1 : 0;
        fewer += cancelled.found.size() < serialBy ? 1 : 0;
        notPrefix += std::equal(cancelled.found.begin(), cancelled.found.end(),
                                serial.found.begin())
                         ? 0
                         : 1;
        shares.push_back(static_cast<double>(cancelled.found.size()) /
                         static_cast<double>(serial.found.size()));
    }
    std::printf("Cancels at random moments of the default search (%d): %d committed nothing, %d "
                "fewer than one thread by then, %d not the start of the full list; median share "
                "of the full list kept %.2f\n",
                kCancels, nothing, fewer, notPrefix, Median(shares));
    return 0;
}
