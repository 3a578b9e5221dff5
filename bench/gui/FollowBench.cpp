// A growing file in the window: 1 MB of lines appended to an open 1 GiB file, from the write
// to the view showing its new last line at the bottom while it follows, through the watch on
// the file, the read of the new bytes only and the view's paint.
#include "BenchFiles.h"
#include "app/MainFrame.h"
#include "document/Doc.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr std::uint64_t kOpenBytes = 1ULL << 30;
constexpr std::size_t kAppendBytes = 1 << 20;

// About 1 MB of lines like the file's own, each numbered so every append is new text.
std::string LinesToAppend(int round)
{
    std::string text;
    for (int line = 0; text.size() < kAppendBytes; ++line)
        text += "appended round " + std::to_string(round) + " line " + std::to_string(line)
            + " with a few words after it to make a log line of usual length\n";
    return text;
}

void BM_FollowAppendToOpenFile(benchmark::State& state)
{
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    const std::string path = folder.filePath(QStringLiteral("big.log")).toStdString();
    std::filesystem::copy_file(bench::CachedTextFile(kOpenBytes), path);
    app::CMainFrame frame;
    frame.Create();
    frame.resize(1200, 800);
    frame.show();
    frame.Open({path});
    viewer::CFileView& view = *frame.GetFileView();
    view.SetFollowing(true);
    QApplication::processEvents();
    int round = 0;
    // Shown: the buffer ends with the last line appended, and it is on the bottom row.
    const auto shows = [&](std::string_view lastLine) {
        const text::CTextBuf* buffer = frame.GetActiveDocument()->GetTextBuf();
        const text::LineIndex count = view.GetLineCount();
        return count == buffer->GetLineCount() && *buffer->GetLinePos(count - 1) == lastLine
            && view.GetFirstLine() + view.GetRows() >= count;
    };
    for (auto _ : state) {
        const std::string text = LinesToAppend(++round);
        const std::string_view body(text.data(), text.size() - 1);
        const std::string_view lastLine = body.substr(body.rfind('\n') + 1);
        QElapsedTimer clock;
        clock.start();
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
        while (!shows(lastLine))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["lines"] = static_cast<double>(view.GetLineCount());
}
BENCHMARK(BM_FollowAppendToOpenFile)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
