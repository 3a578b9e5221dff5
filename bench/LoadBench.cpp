#include "BenchFiles.h"
#include "text/TextBuf.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

constexpr std::uint64_t kFileBytes = 64ull << 20;

// Load of a 64 MiB page-cached text file; the counters give the resident memory the loaded
// buffer holds, and what it holds beyond the file's own bytes per line.
void BM_Load(benchmark::State& state)
{
    const std::string& path = bench::CachedTextFile(kFileBytes);
    text::LineIndex lines = 0;
    for (auto _ : state) {
        text::CTextBuf buffer;
        benchmark::DoNotOptimize(buffer.Load(path, 8));
        lines = buffer.GetLineCount();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));

    // Hand the freed memory of the timed loads back first, so that the kept buffer's own pages
    // are what the resident size grows by.
    malloc_trim(0);
    const std::uint64_t before = bench::ResidentBytes();
    auto kept = std::make_unique<text::CTextBuf>();
    kept->Load(path, 8);
    const double held = static_cast<double>(bench::ResidentBytes() - before);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["rss_MiB"] = held / (1 << 20);
    state.counters["rss_over_file_per_line"] =
        (held - static_cast<double>(kFileBytes)) / static_cast<double>(lines);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
