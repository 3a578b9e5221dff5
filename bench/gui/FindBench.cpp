// Find and replace in the viewer, offscreen: Find Next to a match 1.5 million lines down, up
// to the found line painted at the top with its text marked; one Replace All pass over a word
// in every line of a 1-million-line file; and the memory that ten Replace All runs leave.
// Peers in the same run: grep finding the same line in the file, and sed making the same
// replacement into a scratch file.
#include "BenchFiles.h"
#include "document/Doc.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kFindLines = 2'000'000;
constexpr int kFoundLine = 1'500'000;
constexpr int kReplaceLines = 1'000'000;
const std::string kNeedle = "Needle42"; // no generated line holds a capital or a digit

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// Lines of about 60 bytes of lower-case words; `word` stands in every line, or only in line
// `only` when that is not negative.
std::string MakeFile(const std::string& name, int lines, const std::string& word, int only)
{
    const std::string path = TempPath(name);
    if (std::filesystem::exists(path))
        return path;
    std::ofstream out(path, std::ios::binary);
    std::string line;
    for (int i = 0; i < lines; ++i) {
        line = "line " + std::to_string(i) + " lorem ipsum dolor sit amet";
        if (only < 0 || i == only)
            line += " " + word;
        line.resize(59, ' ');
        line += '\n';
        out << line;
    }
    return path;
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

// Find Next from the top to the match, the view scrolled, marked and painted.
void BM_FindNextFarDown(benchmark::State& state)
{
    ShownFile shown(MakeFile("trawlix-bench-find.txt", kFindLines, kNeedle, kFoundLine));
    viewer::CFileView& view = shown.view;
    const bool matchCase = state.range(0) != 0;
    for (auto _ : state) {
        // From the first line on, as Find Next goes on after a find in the first line.
        if (!view.GetFindReplace().FindFirst(kNeedle, matchCase, false))
            state.SkipWithError("not found");
        view.viewport()->repaint();
        state.PauseTiming();
        view.ScrollLines(-view.GetFirstLine());
        state.ResumeTiming();
    }
    state.counters["found_line"] = static_cast<double>(view.GetFindReplace().GetLastFoundLine());
}
BENCHMARK(BM_FindNextFarDown)->ArgName("case")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PeerGrepFindLine(benchmark::State& state)
{
    const std::string path = MakeFile("trawlix-bench-find.txt", kFindLines, kNeedle, kFoundLine);
    RunPeer(state, "grep -n -m1 " + kNeedle + " " + path + " >/dev/null");
}
BENCHMARK(BM_PeerGrepFindLine)->Unit(benchmark::kMillisecond);

void ReplaceAllOnce(viewer::CFileView& view, bool forth)
{
    if (forth)
        view.GetFindReplace().ReplaceAll(search::Matcher::Plain("alpha", true, false), "omegas");
    else
        view.GetFindReplace().ReplaceAll(search::Matcher::Plain("omegas", true, false), "alpha");
}

// One pass of Replace All: the word in every line, replaced by one of another length, and
// back again on the next run.
void BM_ReplaceAllOnePass(benchmark::State& state)
{
    ShownFile shown(MakeFile("trawlix-bench-replace.txt", kReplaceLines, "alpha", -1));
    viewer::CFileView& view = shown.view;
    bool forth = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Replace All goes on from the last find: from the first line here.
        view.GetFindReplace().FindFirst(forth ? "alpha" : "omegas", true, false);
        state.ResumeTiming();
        ReplaceAllOnce(view, forth);
        forth = !forth;
    }
    state.counters["lines"] = static_cast<double>(view.GetLineCount());
}
BENCHMARK(BM_ReplaceAllOnePass)->Unit(benchmark::kMillisecond);

void BM_PeerSedReplace(benchmark::State& state)
{
    const std::string path = MakeFile("trawlix-bench-replace.txt", kReplaceLines, "alpha", -1);
    RunPeer(state, "sed 's/alpha/omegas/' " + path + " >" + TempPath("trawlix-bench-sed.txt"));
}
BENCHMARK(BM_PeerSedReplace)->Unit(benchmark::kMillisecond);

// Ten Replace All runs over the same file: the resident memory after the tenth against after
// the first. Old copies of replaced lines are given back, so it must stay below 2.
void BM_ReplaceAllMemory(benchmark::State& state)
{
    ShownFile shown(MakeFile("trawlix-bench-replace.txt", kReplaceLines, "alpha", -1));
    viewer::CFileView& view = shown.view;
    double first = 0;
    double last = 0;
    for (auto _ : state) {
        for (int run = 0; run < 10; ++run) {
            view.GetFindReplace().FindFirst(run % 2 == 0 ? "alpha" : "omegas", true, false);
            ReplaceAllOnce(view, run % 2 == 0);
            const double resident = static_cast<double>(bench::ResidentBytes()) / (1 << 20);
            if (run == 0)
                first = resident;
            last = resident;
        }
    }
    state.counters["rss_first_MiB"] = first;
    state.counters["rss_tenth_MiB"] = last;
    state.counters["ratio"] = first > 0 ? last / first : 0;
}
BENCHMARK(BM_ReplaceAllMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
