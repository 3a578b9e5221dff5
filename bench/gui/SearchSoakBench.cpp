// A long run of one main window, offscreen: 1,000 searches over a tree of 2,000 small files,
// nine in ten of them cancelled after their first few hundred files found (as a user types and
// starts again), the rest run to their end, with matching lines found. Reports the resident
// memory and the heap in use after 100 searches and every 250: once the window keeps as many
// searches as it may (100 by default), its memory stays flat. A cancel lands a batch of files
// or so after the count asked for, so the figures vary by a few megabytes from run to run.
#include "BenchFiles.h"
#include "app/MainFrame.h"
#include "app/optionsbar/OptionsBar.h"
#include "results/SearchingDlg.h"
#include "search/SearchThd.h"
#include "ui/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>

namespace {

constexpr int kSearches = 1'000;
constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 50;

// Every file holds lines of words; one in five the word searched for.
void MakeTree(const std::filesystem::path& root)
{
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::filesystem::path dir = root / ("folder" + std::to_string(folder));
        std::filesystem::create_directories(dir);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            std::ofstream out(dir / ("file" + std::to_string(file) + ".txt"));
            for (int line = 0; line < 40; ++line) {
                out << "line " << line << " lorem ipsum dolor sit amet";
                if ((file + line) % 5 == 0)
                    out << " needle";
                out << '\n';
            }
        }
    }
}

double ResidentMiB()
{
    return static_cast<double>(bench::ResidentBytes()) / (1 << 20);
}

// What the heap holds in use (the rest of the resident memory is the program, the libraries, the
// stacks and the pages the allocator keeps).
double HeapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

// One search from the options bar; most are cancelled from their progress window once they
// have found `cancelAt` files (as a user would after a look at the first ones), so that every
// run keeps about the same.
void RunOneSearch(app::CMainFrame& frame, bool cancel, std::size_t cancelAt)
{
    frame.Router().Execute(ui::id::kThreadedSearchDirList);
    const session::SearchSession& session = frame.Session();
    search::CSearchThd& started = *session.At(session.Count() - 1).thread;
    while (cancel && session.Running() > 0 && started.Progress().FoundCount() < cancelAt)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    for (results::CSearchingDlg* progress : frame.findChildren<results::CSearchingDlg*>())
        progress->OnCancel();
    while (session.Running() > 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The progress windows delete themselves on the next turn of the loop.
    QApplication::processEvents();
}

void BM_ThousandSearchesInOneWindow(benchmark::State& state)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(config.path()));
    QTemporaryDir tree;
    MakeTree(tree.path().toStdString());
    app::CMainFrame frame;
    frame.Create();
    frame.show();
    app::OptionsBar* bar = frame.GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("needle"));
    bar->Combo(ui::id::kPaths)->setEditText(tree.path());
    bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral(".txt"));
    bar->CheckBox(ui::id::kDeepSearch)->setChecked(true);
    frame.Router().Execute(ui::id::kMatchingLines);
    double atTwoHundred = 0;
    for (auto _ : state) {
        for (int search = 1; search <= kSearches; ++search) {
            RunOneSearch(frame, search % 10 != 0, static_cast<std::size_t>(search % 7) * 40);
            if (search == 200)
                atTwoHundred = ResidentMiB();
            if (search == 100 || search % 250 == 0) {
                const std::string after = std::to_string(search);
                state.counters["rss_" + after + "_MiB"] = ResidentMiB();
                state.counters["heap_" + after + "_MiB"] = HeapInUseMiB();
            }
        }
    }
    state.counters["kept_searches"] = frame.Session().Count();
    state.counters["rss_growth_200_to_1000_MiB"] = ResidentMiB() - atTwoHundred;
}
BENCHMARK(BM_ThousandSearchesInOneWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
