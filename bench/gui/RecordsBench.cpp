// The record tools in the viewer, offscreen, over 1 million lines of 60 bytes: from the call
// that changes the lines to the view painted again (from the top after a deletion or a column
// replacement, in place after Set Record Length). The file is loaded again, untimed, before
// each run.
#include "BenchFiles.h"
#include "text/TextBuf.h"
#include "document/Doc.h"
#include "viewer/FileView.h"
#include "viewer/RecordCommands.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr std::uint64_t kLines = 1'000'000;
constexpr std::size_t kLineBytes = 60;

struct ShownFile {
    ShownFile()
    {
        view.SetDocument(&document);
        view.SetDisplayOptions({.lineNumbers = true, .header = true, .leftMargin = 0.5f});
        view.resize(900, 700);
        view.show();
        QApplication::processEvents();
    }

    void Load()
    {
        document.OnOpenDocument({bench::CachedLinesFile(kLines, kLineBytes), 8});
        view.viewport()->repaint();
    }

    document::CDoc document;
    viewer::CFileView view;
};

void RunTool(benchmark::State& state, const std::function<void(viewer::CFileView&)>& tool)
{
    ShownFile shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.Load();
        state.ResumeTiming();
        tool(shown.view);
    }
    state.counters["lines"] = static_cast<double>(shown.view.GetLineCount());
}

// Every line that begins with "e" goes; the rest is packed into one table.
void BM_DeleteRecords(benchmark::State& state)
{
    RunTool(state, [](viewer::CFileView& view) {
        view.GetRecordCommands().DeleteRecords("e", false, 1, false, true);
    });
}
BENCHMARK(BM_DeleteRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

// Columns 10 to 14 of every line.
void BM_ReplaceRecordColumns(benchmark::State& state)
{
    RunTool(state, [](viewer::CFileView& view) {
        view.GetRecordCommands().ReplaceRecordColumns(10, 14, "", false, false, "XXXXX", 0);
    });
}
BENCHMARK(BM_ReplaceRecordColumns)->Unit(benchmark::kMillisecond)->Iterations(5);

// What Set Record Length does once its dialog has said 80.
void BM_SetRecordLength(benchmark::State& state)
{
    RunTool(state, [](viewer::CFileView& view) {
        view.GetTextBuf()->SetRecordLength(80);
        view.LoadVisibleLines();
        view.viewport()->repaint();
    });
}
BENCHMARK(BM_SetRecordLength)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
