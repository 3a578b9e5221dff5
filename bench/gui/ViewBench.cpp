// The viewer and the result panes on Qt's offscreen platform: opening a big file up to its
// first painted page, paging and scrolling in small and big files, a minified one-line file
// opened and scrolled sideways, and filling the search pane.
#include "BenchFiles.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/ResultPanes.h"
#include "results/SearchPane.h"
#include "text/StatusMeter.h"
#include "document/Doc.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <set>

namespace {

// Lines of the generated files average 70 bytes.
constexpr std::uint64_t kBytesPerLine = 70;

class CountingMeter : public text::StatusMeter {
public:
    void SetMeter(int percent) override { m_seen.insert(percent); }
    std::size_t Distinct() const { return m_seen.size(); }

private:
    std::set<int> m_seen;
};

struct ShownFile {
    explicit ShownFile(const std::string& path, text::StatusMeter* meter = nullptr,
                       std::size_t maxLine = text::CTextBuf::kMaxLineLength)
    {
        document.SetStatusMeter(meter);
        view.SetDocument(&document);
        view.SetDisplayOptions({.lineNumbers = true, .header = true, .leftMargin = 0.5f});
        view.resize(900, 700);
        view.show();
        QApplication::processEvents();
        document.OnOpenDocument({path, 8, maxLine});
        view.viewport()->repaint();
    }

    document::CDoc document;
    viewer::CFileView view;
};

// From the open request to the first page painted, with the meter and the load's job running
// as in the program.
void BM_OpenFirstPage(benchmark::State& state)
{
    const std::string& path = bench::CachedTextFile(static_cast<std::uint64_t>(state.range(0)) << 20);
    CountingMeter meter;
    text::LineIndex lines = 0;
    for (auto _ : state) {
        ShownFile shown(path, &meter);
        lines = shown.view.GetLineCount();
        state.PauseTiming();
        {
            ShownFile discard(std::string{}); // frees the big buffer outside the timing
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["meter_values"] = static_cast<double>(meter.Distinct());
}
BENCHMARK(BM_OpenFirstPage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

// One page down (and back to the top at the end), painted before the next. In the small file
// every page also moves the scroll bar's thumb, which is repainted too.
void BM_PageDown(benchmark::State& state)
{
    const std::uint64_t lines = static_cast<std::uint64_t>(state.range(0));
    ShownFile shown(bench::CachedTextFile(lines * kBytesPerLine));
    viewer::CFileView& view = shown.view;
    for (auto _ : state) {
        if (view.GetFirstLine() + view.GetRows() >= view.GetLineCount() - 1)
            view.ScrollLines(-view.GetFirstLine());
        view.ScrollLines(view.GetRows());
    }
    state.counters["lines"] = static_cast<double>(view.GetLineCount());
    state.counters["rows"] = view.GetRows();
}
BENCHMARK(BM_PageDown)->Arg(2'000)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

// One line down: the pixels move and one row is painted.
void BM_LineDown(benchmark::State& state)
{
    const std::uint64_t lines = static_cast<std::uint64_t>(state.range(0));
    ShownFile shown(bench::CachedTextFile(lines * kBytesPerLine));
    viewer::CFileView& view = shown.view;
    for (auto _ : state) {
        if (view.GetFirstLine() >= view.GetLineCount() - 1)
            view.ScrollLines(-view.GetFirstLine());
        view.ScrollLines(1);
    }
    state.counters["lines"] = static_cast<double>(view.GetLineCount());
}
BENCHMARK(BM_LineDown)->Arg(2'000)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

// A minified file: one line of 50 MiB, loaded without a line limit, from the open request to
// its first page painted.
constexpr std::uint64_t kOneLineBytes = 50 << 20;

void BM_OneLineOpenFirstPage(benchmark::State& state)
{
    const std::string& path = bench::CachedLinesFile(1, kOneLineBytes);
    std::size_t shownBytes = 0;
    for (auto _ : state) {
        ShownFile shown(path, nullptr, 0);
        shownBytes = shown.view.GetVisibleLines().front().size();
        state.PauseTiming();
        {
            ShownFile discard(std::string{});
        }
        state.ResumeTiming();
    }
    state.counters["line_bytes"] = static_cast<double>(shownBytes);
}
BENCHMARK(BM_OneLineOpenFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// One page sideways in that line (the view's width, the horizontal bar's page there), painted
// before the next; back to the start at the line's end.
void BM_OneLineScrollSideways(benchmark::State& state)
{
    ShownFile shown(bench::CachedLinesFile(1, kOneLineBytes), nullptr, 0);
    viewer::CFileView& view = shown.view;
    const int page = (view.viewport()->width() - view.GetTextOrigin()) / view.GetCharWidth();
    const auto lastColumn = static_cast<std::int64_t>(kOneLineBytes) - page;
    for (auto _ : state) {
        if (view.GetHorizontalOffset() / view.GetCharWidth() >= lastColumn)
            view.ScrollColumns(-view.GetHorizontalOffset() / view.GetCharWidth());
        view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    }
    state.counters["page_columns"] = page;
    state.counters["bar_maximum"] = view.horizontalScrollBar()->maximum();
}
BENCHMARK(BM_OneLineScrollSideways)->Unit(benchmark::kMicrosecond);

// The same page in a file of short lines, for comparison.
void BM_ShortLinesScrollSideways(benchmark::State& state)
{
    ShownFile shown(bench::CachedTextFile(2'000 * kBytesPerLine));
    viewer::CFileView& view = shown.view;
    const int page = (view.viewport()->width() - view.GetTextOrigin()) / view.GetCharWidth();
    for (auto _ : state) {
        if (view.GetHorizontalOffset() / view.GetCharWidth() >= 100)
            view.ScrollColumns(-view.GetHorizontalOffset() / view.GetCharWidth());
        view.ScrollColumns(page);
    }
}
BENCHMARK(BM_ShortLinesScrollSideways)->Unit(benchmark::kMicrosecond);

// Page Down through a 1 GiB file with Highlight Matches off (0) and on (1), each page painted
// before the next; the matches ("ab", a few per page) are found on the painted lines only. The
// file is loaded once for both (the view is kept to the end of the run), so that the two can be
// interleaved (--benchmark_enable_random_interleaving).
void BM_PageDownHighlighted(benchmark::State& state)
{
    static ShownFile* const shown = [] {
        auto* big = new ShownFile(bench::CachedTextFile(std::uint64_t{1} << 30));
        viewer::ViewHost host;
        host.criteria = [] { return viewer::FindCriteria{"ab", false, false}; };
        big->view.SetViewHost(host);
        return big;
    }();
    viewer::CFileView& view = shown->view;
    view.SetHighlightMatches(state.range(0) != 0);
    for (auto _ : state) {
        if (view.GetFirstLine() + view.GetRows() >= view.GetLineCount() - 1)
            view.ScrollLines(-view.GetFirstLine());
        view.ScrollLines(view.GetRows());
    }
    state.counters["lines"] = static_cast<double>(view.GetLineCount());
    state.counters["highlight"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PageDownHighlighted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


// A search's found files into the search pane, up to its first paint.
void BM_FillSearchPane(benchmark::State& state)
{
    std::vector<std::string> found;
    for (int i = 0; i < state.range(0); ++i) {
        // Paths in no particular order, as a walk finds them across folders.
        const unsigned mixed = static_cast<unsigned>(i) * 2654435761u;
        found.push_back("/home/user/projects/tree" + std::to_string(mixed % 97) + "/src/module" +
            std::to_string(mixed % 1013) + "/file" + std::to_string(i) + ".cpp");
    }
    results::CListWnd dirPane;
    results::SearchPane searchPane;
    searchPane.resize(400, 600);
    searchPane.show();
    results::ResultPanes panes(dirPane, searchPane,
        {[] { return false; }, [] { return std::string("/"); }, [] { return std::string(); },
            [](const session::Location&, session::OpenFlags) {},
            [](const std::vector<std::string>&) {}});
    for (auto _ : state) {
        panes.ShowFoundFiles(found);
        // The list lays its lines out on its next turn of the event loop.
        QCoreApplication::processEvents();
        searchPane.View()->viewport()->repaint();
    }
    state.counters["files"] = static_cast<double>(searchPane.GetCount());
}
BENCHMARK(BM_FillSearchPane)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
