// The viewer's edit commands, offscreen, on a file of 1 million lines of 60 bytes: Paste of
// 100,000 lines from the clipboard after line 500,000, Delete of 500,000 selected lines and
// Copy of every line onto the clipboard,
// each from the command to the repainted view (what Ctrl+V and Ctrl+D run: the view's
// PasteFromClipboard and DeleteSelectedLines, whose edits send the buffer's change notice, and
// the view's synchronous repaint). Peers in the same run: sed making the same edits into a
// scratch file.
#include "BenchFiles.h"
#include "text/TextBuf.h"
#include "document/Doc.h"
#include "ui/Clipboard.h"
#include "viewer/ClipboardCommands.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::uint64_t kFileLines = 1'000'000;
constexpr std::size_t kLineBytes = 60;
constexpr text::LineIndex kPasteAfter = 500'000;
constexpr int kPasteLines = 100'000;
constexpr text::LineIndex kDeleteFrom = 500'000;

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// The clipboard's text: 100,000 lines of 60 bytes, each ended by CR LF.
std::string PastedText()
{
    std::string text;
    text.reserve(kPasteLines * (kLineBytes + 2));
    for (int i = 0; i < kPasteLines; ++i) {
        std::string line = "pasted " + std::to_string(i) + " lorem ipsum dolor sit amet";
        line.resize(kLineBytes, ' ');
        text += line;
        text += "\r\n";
    }
    return text;
}

struct ShownFile {
    explicit ShownFile(const std::string& path)
    {
        view.SetDocument(&document);
        view.SetDisplayOptions({.lineNumbers = true, .header = true, .leftMargin = 0.5f});
        view.resize(900, 700);
        view.show();
        QApplication::processEvents();
        document.OnOpenDocument({path, 8});
        view.viewport()->repaint();
    }

    // Scrolls the line to the top and selects it with Space.
    void SelectTopLine(text::LineIndex line)
    {
        view.ScrollLines(line - view.GetFirstLine());
        view.OnKeyDown(Qt::Key_Space, false);
    }

    document::CDoc document;
    viewer::CFileView view;
};

void RunPeer(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the peer failed");
    }
}

// Between the runs the pasted lines are deleted again, outside the timing, so every run pastes
// into the same million lines. The resident memory after the last run is set beside the first
// run's: repeated edits must not grow it without bound.
void BM_PasteToRepaint(benchmark::State& state)
{
    ShownFile shown(bench::CachedLinesFile(kFileLines, kLineBytes));
    viewer::CFileView& view = shown.view;
    ui::PutOnClipboard(PastedText());
    double firstResident = 0;
    text::LineIndex countAfter = 0;
    text::LineIndex firstShown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.SelectTopLine(kPasteAfter);
        state.ResumeTiming();
        view.GetClipboardCommands().PasteFromClipboard();
        state.PauseTiming();
        countAfter = view.GetLineCount();
        firstShown = view.GetFirstLine();
        if (countAfter != static_cast<text::LineIndex>(kFileLines) + kPasteLines)
            state.SkipWithError("the line count is not the pasted one");
        view.GetTextBuf()->DeleteLines(kPasteAfter + 1, kPasteAfter + kPasteLines);
        if (firstResident == 0)
            firstResident = static_cast<double>(bench::ResidentBytes());
        state.ResumeTiming();
    }
    state.counters["lines_after_paste"] = static_cast<double>(countAfter);
    state.counters["first_line_shown"] = static_cast<double>(firstShown);
    state.counters["resident_ratio"] = static_cast<double>(bench::ResidentBytes()) / firstResident;
}
BENCHMARK(BM_PasteToRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

// Lines 500,000 to the end selected (Space, Shift+End) and deleted; put back outside the timing.
void BM_DeleteToRepaint(benchmark::State& state)
{
    ShownFile shown(bench::CachedLinesFile(kFileLines, kLineBytes));
    viewer::CFileView& view = shown.view;
    text::CTextBuf& buffer = *view.GetTextBuf();
    const std::string deleted = *buffer.CopyLines(kDeleteFrom, buffer.GetLineCount() - 1);
    text::LineIndex countAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.SelectTopLine(kDeleteFrom);
        view.OnKeyDown(Qt::Key_End, true);
        state.ResumeTiming();
        view.GetClipboardCommands().DeleteSelectedLines();
        state.PauseTiming();
        countAfter = view.GetLineCount();
        if (countAfter != kDeleteFrom)
            state.SkipWithError("the line count is not the one left");
        buffer.PasteText(buffer.GetLineCount(), deleted);
        state.ResumeTiming();
    }
    state.counters["lines_after_delete"] = static_cast<double>(countAfter);
}
BENCHMARK(BM_DeleteToRepaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every line of the file selected and copied onto the clipboard: the copy is the one string of
// the final size, handed to the clipboard without another copy.
void BM_CopyAllToClipboard(benchmark::State& state)
{
    ShownFile shown(bench::CachedLinesFile(kFileLines, kLineBytes));
    viewer::CFileView& view = shown.view;
    shown.SelectTopLine(0);
    view.OnKeyDown(Qt::Key_End, true);
    for (auto _ : state) {
        if (!view.GetClipboardCommands().CopyToClipboard())
            state.SkipWithError("nothing copied");
    }
    state.counters["clipboard_bytes"] = static_cast<double>(ui::ClipboardBytes()->size());
    ui::EmptyClipboard();
}
BENCHMARK(BM_CopyAllToClipboard)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PeerSedPaste(benchmark::State& state)
{
    const std::string& path = bench::CachedLinesFile(kFileLines, kLineBytes);
    const std::string pasted = TempPath("trawlix-bench-pasted.txt");
    std::ofstream(pasted, std::ios::binary) << PastedText();
    RunPeer(state, "sed '" + std::to_string(kPasteAfter + 1) + "r " + pasted + "' " + path
        + " >" + TempPath("trawlix-bench-sed-paste.txt"));
}
BENCHMARK(BM_PeerSedPaste)->Unit(benchmark::kMillisecond);

void BM_PeerSedDelete(benchmark::State& state)
{
    const std::string& path = bench::CachedLinesFile(kFileLines, kLineBytes);
    RunPeer(state, "sed '" + std::to_string(kDeleteFrom + 1) + ",$d' " + path + " >"
        + TempPath("trawlix-bench-sed-delete.txt"));
}
BENCHMARK(BM_PeerSedDelete)->Unit(benchmark::kMillisecond);

} // namespace
