// Printing: the page breaks of a job over a big file, and Print Preview up to its first page.
#include "BenchFiles.h"
#include "text/ui/Doc.h"
#include "viewer/FileView.h"
#include "viewer/PageTable.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <benchmark/benchmark.h>

namespace {

constexpr std::uint64_t kLines = 1'000'000;

// Page breaks of a whole 1-million-line file of 60-byte lines on pages of 66 lines, without a
// wrap column (a row per line) and with wrap column 40 (two rows per line).
void BM_ComputePageBreaks(benchmark::State& state)
{
    const auto wrap = static_cast<std::size_t>(state.range(0));
    text::CTextBuf buffer;
    if (!buffer.Load(bench::CachedLinesFile(kLines, 60), 8)) {
        state.SkipWithError("cannot load the generated file");
        return;
    }
    viewer::PageTable table;
    for (auto _ : state)
        table.ComputePageBreaks(buffer, 0, buffer.GetLineCount() - 1, 66, wrap);
    state.counters["pages"] = table.PageCount();
    state.SetLabel(wrap == 0 ? "no wrap" : "wrap 40");
}
BENCHMARK(BM_ComputePageBreaks)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// From the preview's request to its first page on screen: the page breaks and the pages of the
// job drawn for the preview (Qt's preview draws every page of the job before it shows one), for
// a file of 70,000 lines of 60 bytes, with line numbers and headers.
void BM_PrintPreviewFirstPage(benchmark::State& state)
{
    text::CDoc document;
    viewer::CFileView view;
    view.SetDocument(&document);
    view.SetDisplayOptions({.lineNumbers = true, .header = true, .leftMargin = 0.5f});
    document.OnOpenDocument(
        {bench::CachedLinesFile(static_cast<std::uint64_t>(state.range(0)), 60), 8});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (auto _ : state) {
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
            [&view](QPrinter* device) { view.PrintDocument(*device); });
        preview.resize(800, 1000);
        preview.show();
        preview.updatePreview();
        QApplication::processEvents();
        state.counters["pages"] = preview.pageCount();
    }
}
BENCHMARK(BM_PrintPreviewFirstPage)->Arg(70'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
