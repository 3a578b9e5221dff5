// The search pane over large results on Qt's offscreen platform: filtering a million matching
// lines as the user types, sorting 100,000 files by name, and what the pane costs in memory
// for each matching line beyond its text.
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/SearchPane.h"
#include "session/SearchResults.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <memory>
#include <string>

namespace {

// What the heap holds in use.
std::uint64_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Generated {
    std::shared_ptr<session::SearchResults> results;
    std::uint64_t textBytes = 0; // the lines' texts
    std::uint64_t lines = 0;
};

// Files spread over folders as a source tree has them, each with its matching lines (about
// 60 bytes of text each, one match in each).
Generated MakeResults(std::size_t files, std::size_t linesPerFile)
{
    Generated made;
    made.results = std::make_shared<session::SearchResults>(std::vector<std::string>{"/home/user/src"});
    for (std::size_t file = 0; file < files; ++file) {
        const unsigned mixed = static_cast<unsigned>(file) * 2654435761u;
        const std::string path = "/home/user/src/module" + std::to_string(mixed % 97) + "/part"
                                 + std::to_string(mixed % 13) + "/file" + std::to_string(file)
                                 + ".cpp";
        search::FoundLines lines;
        lines.loaded = true;
        for (std::size_t line = 0; line < linesPerFile; ++line) {
            const std::string text = "    total += compute(item" + std::to_string(line)
                                     + ", context->table[" + std::to_string(file) + "]); // needle";
            lines.lines.push_back({static_cast<std::int64_t>(line * 3), 4, lines.texts.size(),
                                   text.size(), lines.spans.size(), 1});
            lines.spans.push_back({text.size() - 6, text.size()});
            lines.texts += text;
        }
        lines.matches = linesPerFile;
        made.textBytes += lines.texts.size();
        made.lines += linesPerFile;
        made.results->Add(path, lines, linesPerFile != 0);
    }
    made.results->TakeAdded();
    return made;
}

void Show(results::SearchPane& pane)
{
    pane.resize(420, 640);
    pane.show();
    QApplication::processEvents();
    pane.View()->viewport()->repaint();
}

// The keys typed into the filter field: it narrows from every line ("t") to a few (a file's
// number), then is cleared; each answers after the one before it.
constexpr std::array<const char*, 9> kKeys{
    "t", "ta", "tab", "tabl", "table", "table[", "table[4", "table[42", ""};

// One key (the argument: its place in kKeys) typed into the filter field, up to the rows
// painted.
void BM_FilterAMillionLinesPerKey(benchmark::State& state)
{
    static const Generated made = MakeResults(10'000, 100);
    results::SearchPane pane;
    pane.SetShowLines(true);
    pane.ShowResults(made.results);
    Show(pane);
    const auto key = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        pane.Filter()->setText(QString::fromLatin1(kKeys[(key + kKeys.size() - 1) % kKeys.size()]));
        QApplication::processEvents();
        state.ResumeTiming();
        pane.Filter()->setText(QString::fromLatin1(kKeys[key]));
        QApplication::processEvents();
        pane.View()->viewport()->repaint();
    }
    state.SetLabel(kKeys[key][0] == '\0' ? "cleared" : kKeys[key]);
    state.counters["rows"] = pane.GetCount();
}
BENCHMARK(BM_FilterAMillionLinesPerKey)->DenseRange(0, kKeys.size() - 1)->Unit(benchmark::kMillisecond);

// A click on the Name header of 100,000 files shown in the search's order, up to the rows
// painted.
void BM_SortHundredThousandFilesByName(benchmark::State& state)
{
    const Generated made = MakeResults(100'000, 0);
    results::SearchPane pane;
    pane.ShowResults(made.results);
    Show(pane);
    for (auto _ : state) {
        state.PauseTiming();
        pane.SortBy(results::SortKey::SearchOrder);
        QApplication::processEvents();
        state.ResumeTiming();
        pane.SortBy(results::SortKey::Name);
        QApplication::processEvents();
        pane.View()->viewport()->repaint();
    }
    state.counters["files"] = static_cast<double>(pane.GetCount());
}
BENCHMARK(BM_SortHundredThousandFilesByName)->Unit(benchmark::kMillisecond);

// The heap a million matching lines take once shown in the pane with their lines, less their
// texts, for each line: what the results, the rows and the view keep of them.
void BM_MemoryPerMatchingLine(benchmark::State& state)
{
    for (auto _ : state) {
        const std::uint64_t before = HeapInUse();
        Generated made = MakeResults(10'000, 100);
        results::SearchPane pane;
        pane.SetShowLines(true);
        pane.ShowResults(made.results);
        Show(pane);
        made.results.reset(); // the pane's is the one reference
        const std::uint64_t after = HeapInUse();
        state.counters["bytes_per_line_beyond_text"] =
            static_cast<double>(after - before - made.textBytes) / static_cast<double>(made.lines);
        state.counters["rows"] = pane.GetCount();
    }
}
BENCHMARK(BM_MemoryPerMatchingLine)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
