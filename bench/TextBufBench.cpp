// The text buffer's search, edits and line transfer over big files in memory, and the peer the
// search is held against in the same run: grep -c reading the same page-cached file.
#include "BenchFiles.h"
#include "text/TextBuf.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::uint64_t kSearchLines = 2'000'000;
constexpr std::uint64_t kEditLines = 1'000'000;
constexpr std::size_t kLineBytes = 60;
// Common letters at both ends, so that a first-and-last-byte filter gets its share of false
// candidates; ten letters, so that the generated text cannot hold it by chance.
constexpr const char* kAbsentText = "interstate";
// The word that every line of the edit file holds, and what Replace All turns it into and back.
constexpr const char* kEveryLineWord = "trawl";
constexpr const char* kReplacement = "dragnet";
constexpr text::LineIndex kDeletedLines = 500'000;
constexpr text::LineIndex kPastedLines = 100'000;

const std::string& SearchFile()
{
    return bench::CachedLinesFile(kSearchLines, kLineBytes);
}

const std::string& EditFile()
{
    return bench::CachedLinesFile(kEditLines, kLineBytes, kEveryLineWord);
}

const char* CaseLabel(bool matchCase)
{
    return matchCase ? "match case" : "ignore case";
}

// FindText from line 0 over 2 million 60-byte lines that do not hold the text.
void BM_FindTextNoMatch(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    text::CTextBuf buffer;
    if (!buffer.Load(SearchFile(), 8)) {
        state.SkipWithError("cannot load the generated file");
        return;
    }
    for (auto _ : state) {
        text::LineIndex line = 0;
        std::size_t column = 0;
        if (buffer.FindText(kAbsentText, matchCase, line, column, false)) {
            state.SkipWithError("the generated file holds the text");
            break;
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * kSearchLines * (kLineBytes + 1)));
    state.SetLabel(CaseLabel(matchCase));
}
BENCHMARK(BM_FindTextNoMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Runs the program with its output into a scratch file (GNU grep stops at the first match when
// its output is /dev/null); its exit status, or -1.
int RunToScratch(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    static const std::string scratch = [] {
        char name[] = "/tmp/trawlix-bench-out-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0)
            ::close(fd);
        return std::string(name);
    }();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, scratch.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The peer: grep -c for the same text over the same file, which it reads from the page cache.
void BM_GrepCountNoMatch(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    std::vector<std::string> args = {"grep", "-c"};
    if (!matchCase)
        args.emplace_back("-i");
    args.insert(args.end(), {kAbsentText, SearchFile()});
    for (auto _ : state) {
        if (RunToScratch(args) != 1) {
            state.SkipWithError("grep did not run, or found the text");
            break;
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * kSearchLines * (kLineBytes + 1)));
    state.SetLabel(CaseLabel(matchCase));
}
BENCHMARK(BM_GrepCountNoMatch)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// One pass of the viewer's Replace All: from line 0, FindText the word, replace exactly the
// found text with ReplaceColumns, go on with the next line; every one of 1 million lines holds
// the word. Passes alternate the word and its replacement, so each pass has every line to do.
// The counters give the resident memory after the first and after the last pass: repeated
// passes must not grow it without bound.
void BM_ReplaceAllPass(benchmark::State& state)
{
    text::CTextBuf buffer;
    if (!buffer.Load(EditFile(), 8)) {
        state.SkipWithError("cannot load the generated file");
        return;
    }
    std::string from = kEveryLineWord;
    std::string to = kReplacement;
    std::uint64_t afterFirst = 0;
    std::int64_t replaced = 0;
    for (auto _ : state) {
        replaced = 0;
        text::LineIndex line = 0;
        std::size_t column = 0;
        while (buffer.FindText(from, true, line, column, false)) {
            buffer.ReplaceColumns(to, line, column + 1, column + from.size());
            ++replaced;
            if (++line >= buffer.GetLineCount())
                break;
        }
        std::swap(from, to);
        if (afterFirst == 0)
            afterFirst = bench::ResidentBytes();
    }
    if (replaced != static_cast<std::int64_t>(kEditLines))
        state.SkipWithError("a pass did not replace the word in every line");
    const double last = static_cast<double>(bench::ResidentBytes());
    state.counters["rss_first_MiB"] = static_cast<double>(afterFirst) / (1 << 20);
    state.counters["rss_last_MiB"] = last / (1 << 20);
    state.counters["rss_last_over_first"] = last / static_cast<double>(afterFirst);
}
BENCHMARK(BM_ReplaceAllPass)->Unit(benchmark::kMillisecond)->Iterations(10);

// Lines 0 .. 999,999 of the edit file (61 MB) copied out as one text, as Copy puts them on the
// clipboard; the counter says whether the text took one allocation of its final size.
void BM_CopyLines(benchmark::State& state)
{
    text::CTextBuf buffer;
    if (!buffer.Load(EditFile(), 8)) {
        state.SkipWithError("cannot load the generated file");
        return;
    }
    bool exact = true;
    for (auto _ : state) {
        const std::optional<std::string> text = buffer.CopyLines(0, buffer.GetLineCount() - 1);
        exact = exact && text && text->capacity() == text->size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * kEditLines * (kLineBytes + 2)));
    state.counters["final_size_allocated"] = exact ? 1 : 0;
}
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The middle 500,000 of 1 million lines deleted, as Delete of a selection does; a fresh load
// (not timed) for every run.
void BM_DeleteLines(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        text::CTextBuf buffer;
        buffer.Load(EditFile(), 8);
        const text::LineIndex first = (buffer.GetLineCount() - kDeletedLines) / 2;
        state.ResumeTiming();
        buffer.DeleteLines(first, first + kDeletedLines - 1);
        state.PauseTiming();
        if (buffer.GetLineCount() != static_cast<text::LineIndex>(kEditLines) - kDeletedLines)
            state.SkipWithError("the lines were not deleted");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The clipboard's text of 100,000 lines, 60 bytes and CR LF each.
std::string PastedText()
{
    text::CTextBuf source;
    source.Load(SearchFile(), 8);
    return source.CopyLines(0, kPastedLines - 1).value_or(std::string());
}

// 100,000 lines pasted into the middle of 1 million, as Paste does; a fresh load (not timed)
// for every run.
void BM_PasteText(benchmark::State& state)
{
    const std::string pasted = PastedText();
    for (auto _ : state) {
        state.PauseTiming();
        text::CTextBuf buffer;
        buffer.Load(EditFile(), 8);
        state.ResumeTiming();
        buffer.PasteText(buffer.GetLineCount() / 2, pasted);
        state.PauseTiming();
        if (buffer.GetLineCount() != static_cast<text::LineIndex>(kEditLines) + kPastedLines)
            state.SkipWithError("the lines were not pasted");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pasted.size()));
}
BENCHMARK(BM_PasteText)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Rounds of Cut and Paste on one buffer of 1 million lines: 100,000 lines deleted from one place
// and 100,000 pasted at another. The counters give the resident memory after the first and the
// last round: it must not grow without bound.
void BM_DeletePasteRounds(benchmark::State& state)
{
    text::CTextBuf buffer;
    if (!buffer.Load(EditFile(), 8)) {
        state.SkipWithError("cannot load the generated file");
        return;
    }
    const std::string pasted = PastedText();
    std::uint64_t afterFirst = 0;
    text::LineIndex round = 0;
    for (auto _ : state) {
        const text::LineIndex count = buffer.GetLineCount();
        const text::LineIndex first = (round * 37'000) % (count - kPastedLines);
        buffer.DeleteLines(first, first + kPastedLines - 1);
        buffer.PasteText((round * 53'000) % count, pasted);
        ++round;
        if (afterFirst == 0)
            afterFirst = bench::ResidentBytes();
    }
    if (buffer.GetLineCount() != static_cast<text::LineIndex>(kEditLines))
        state.SkipWithError("the line count changed");
    const double last = static_cast<double>(bench::ResidentBytes());
    state.counters["rss_first_MiB"] = static_cast<double>(afterFirst) / (1 << 20);
    state.counters["rss_last_MiB"] = last / (1 << 20);
    state.counters["rss_last_over_first"] = last / static_cast<double>(afterFirst);
}
BENCHMARK(BM_DeletePasteRounds)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
