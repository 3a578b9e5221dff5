// Printing without a printer: the page breaks of a job over a big file.
#include "BenchFiles.h"
#include "viewer/PageTable.h"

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

} // namespace
