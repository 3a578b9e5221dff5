#include "BenchFiles.h"
#include "search/FileScanner.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

constexpr std::uint64_t kFileBytes = 64ull << 20;

// Common letters at both ends, so that a first-and-last-byte filter gets its share of false
// candidates; ten letters, so that the generated text cannot hold it by chance.
constexpr const char* kAbsentText = "interstate";

// Every iteration scans the file for the text it does not hold.
void ScanForAbsentText(benchmark::State& state, const std::string& path, bool matchCase)
{
    search::FileScanner scanner;
    for (auto _ : state) {
        if (scanner.SearchFile(path, kAbsentText, matchCase, false)) {
            state.SkipWithError("the generated file holds the text");
            break;
        }
    }
}

const std::string& FileBytes()
{
    static const std::string bytes = [] {
        std::ifstream in(bench::CachedTextFile(kFileBytes), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// The file scan of a page-cached 64 MiB text file that holds no match: every window is read,
// searched and given up.
void BM_SearchFile(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    const std::string& path = bench::CachedTextFile(kFileBytes);
    ScanForAbsentText(state, path, matchCase);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
    state.SetLabel(matchCase ? "match case" : "ignore case");
}
BENCHMARK(BM_SearchFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same text as a UTF-16 file (little endian, behind its mark): each window is decoded and,
// with case ignored, folded before the rules apply. Bytes processed are the file's.
const std::string& Utf16TextFile()
{
    static const std::string path = [] {
        const std::string target = bench::CachedTextFile(kFileBytes) + ".utf16";
        std::string bytes = "\xFF\xFE";
        bytes.reserve(2 * kFileBytes + 2);
        for (const char c : FileBytes()) {
            bytes += c;
            bytes += '\0';
        }
        std::ofstream(target, std::ios::binary) << bytes;
        return target;
    }();
    return path;
}

void BM_SearchUtf16File(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    const std::string& path = Utf16TextFile();
    ScanForAbsentText(state, path, matchCase);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * kFileBytes));
    state.SetLabel(matchCase ? "match case" : "ignore case");
}
BENCHMARK(BM_SearchUtf16File)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same text with a legacy character in place of every 64th letter, so that the file reads
// as that encoding: a Windows-1252 é (searched by its bytes, the text encoded and folded by the
// encoding's letters) or a Shift-JIS 日 (two bytes; decoded a window at a time). Bytes processed
// are the file's.
const std::string& LegacyTextFile(const char* suffix, std::string_view character)
{
    static std::map<std::string, std::string> paths;
    std::string& path = paths[suffix];
    if (path.empty()) {
        path = bench::CachedTextFile(kFileBytes) + suffix;
        std::string bytes;
        bytes.reserve(kFileBytes + kFileBytes / 64 * character.size());
        const std::string& text = FileBytes();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i % 64 == 63 && text[i] >= 'a' && text[i] <= 'z')
                bytes.append(character);
            else
                bytes += text[i];
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }
    return path;
}

void BM_SearchLegacyFile(benchmark::State& state)
{
    const bool matchCase = state.range(0) != 0;
    const bool multibyte = state.range(1) != 0;
    const std::string& path =
        multibyte ? LegacyTextFile(".sjis", "\x93\xfa") : LegacyTextFile(".cp1252", "\xe9");
    ScanForAbsentText(state, path, matchCase);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
    state.SetLabel(std::string(multibyte ? "Shift-JIS, " : "Windows-1252, ")
                   + (matchCase ? "match case" : "ignore case"));
}
BENCHMARK(BM_SearchLegacyFile)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The yardsticks over the same bytes, held in memory.
void BM_Memchr(benchmark::State& state)
{
    const std::string& bytes = FileBytes();
    for (auto _ : state) {
        const char* data = bytes.data();
        benchmark::DoNotOptimize(data); // keeps the call from being hoisted out of the loop
        benchmark::DoNotOptimize(std::memchr(data, '\1', bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Memmem(benchmark::State& state)
{
    const std::string& bytes = FileBytes();
    for (auto _ : state) {
        const char* data = bytes.data();
        benchmark::DoNotOptimize(data);
        if (::memmem(data, bytes.size(), kAbsentText, std::strlen(kAbsentText))) {
            state.SkipWithError("the generated file holds the text");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Memmem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
