// Printing: the page breaks of a job over a big file; Print Preview up to its first page and
// turning a page, beside Qt's own preview.
#include "BenchFiles.h"
#include "document/Doc.h"
#include "viewer/FileView.h"
#include "viewer/PageTable.h"
#include "viewer/PrintCommands.h"
#include "viewer/PrintPreviewDialog.h"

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

// A view over a file of `lines` lines of 60 bytes, with line numbers, headers and a margin.
struct PrintedFile {
    explicit PrintedFile(std::uint64_t lines)
    {
        view.SetDocument(&document);
        view.SetDisplayOptions({.lineNumbers = true, .header = true, .leftMargin = 0.5f});
        document.OnOpenDocument({bench::CachedLinesFile(lines, 60), 8});
        print.Printer().setOutputFormat(QPrinter::PdfFormat);
    }
    document::CDoc document;
    viewer::CFileView view;
    viewer::PrintCommands& print = view.GetPrintCommands();
};

// From the preview's request to its first page on screen, Print Preview as it is: the page
// breaks, the window, and the first page drawn (the only one drawn).
void BM_PrintPreviewFirstPage(benchmark::State& state)
{
    PrintedFile file(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        const std::unique_ptr<viewer::PrintPreviewDialog> preview = file.print.MakePrintPreview();
        preview->show();
        benchmark::DoNotOptimize(preview->PageWidget()->grab());
        state.counters["pages"] = preview->PageCount();
    }
}
BENCHMARK(BM_PrintPreviewFirstPage)->Arg(70'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Qt's own preview of the file's job, shown: it draws every page before it shows one.
void ShowQtPreview(QPrintPreviewWidget& preview, PrintedFile& file)
{
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
        [&file](QPrinter* device) { file.print.PrintDocument(*device); });
    preview.resize(800, 1000);
    preview.show();
    preview.updatePreview();
}

// The same with Qt's own preview, which Print Preview used before (no 1,000,000-line case: it
// takes minutes).
void BM_QtPrintPreviewFirstPage(benchmark::State& state)
{
    PrintedFile file(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        QPrintPreviewWidget preview(&file.print.Printer());
        ShowQtPreview(preview, file);
        benchmark::DoNotOptimize(preview.grab());
        state.counters["pages"] = preview.pageCount();
    }
}
BENCHMARK(BM_QtPrintPreviewFirstPage)->Arg(70'000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A page turn in an open preview: the next page drawn, from page 1 on.
void BM_PrintPreviewPageTurn(benchmark::State& state)
{
    PrintedFile file(70'000);
    const std::unique_ptr<viewer::PrintPreviewDialog> preview = file.print.MakePrintPreview();
    preview->show();
    for (auto _ : state) {
        preview->ShowPage(preview->CurrentPage() % preview->PageCount() + 1);
        benchmark::DoNotOptimize(preview->PageWidget()->grab());
    }
}
BENCHMARK(BM_PrintPreviewPageTurn)->Unit(benchmark::kMillisecond);

// The same in Qt's preview, its pages all drawn beforehand.
void BM_QtPrintPreviewPageTurn(benchmark::State& state)
{
    PrintedFile file(70'000);
    QPrintPreviewWidget preview(&file.print.Printer());
    ShowQtPreview(preview, file);
    for (auto _ : state) {
        preview.setCurrentPage(preview.currentPage() % preview.pageCount() + 1);
        benchmark::DoNotOptimize(preview.grab());
    }
}
BENCHMARK(BM_QtPrintPreviewPageTurn)->Unit(benchmark::kMillisecond);

} // namespace
