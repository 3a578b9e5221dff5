#include "search/SearchProgress.h"
#include "results/SearchingDlg.h"

#include "guisupport/ModalAnswer.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window reads the number found with the status line, on its timer; its button says Cancel.
TEST(SearchingDlg, ShowsHowManyFilesWereFoundSoFar)
{
    search::SearchProgress progress;
    auto* window = new results::CSearchingDlg(progress, 1);
    window->Open();
    EXPECT_EQ(window->GetFoundText(), QStringLiteral("0 found"));
    EXPECT_EQ(window->findChild<QPushButton*>()->text(), QStringLiteral("Cancel"));
    progress.SetStatus("/tmp/a.txt");
    progress.SetFoundCount(12);
    EXPECT_TRUE(guisupport::WaitFor([&] { return window->GetFoundText() == "12 found"; }));
    EXPECT_EQ(window->GetStatus(), QStringLiteral("/tmp/a.txt"));
    progress.AddMatches(40); // a search that finds its files' lines counts their matches too
    EXPECT_TRUE(guisupport::WaitFor([&] { return window->GetFoundText() == "12 found, 40 matches"; }));
    progress.CloseWindow(); // the search's end: the window closes and deletes itself
    QTest::qWait(50);
}

// What the filters left out shows under the status line once there is any.
TEST(SearchingDlg, SaysWhatTheFiltersLeftOut)
{
    search::SearchProgress progress;
    auto* window = new results::CSearchingDlg(progress, 1);
    window->Open();
    EXPECT_EQ(window->GetSkippedText(), QString());
    search::SkipCounts counts;
    counts[search::SkipReason::Ignored] = 14022;
    counts[search::SkipReason::Hidden] = 310;
    counts[search::SkipReason::TooLarge] = 2;
    progress.AddCounts(counts);
    EXPECT_TRUE(guisupport::WaitFor([&] {
        return window->GetSkippedText() == "14,022 skipped by ignore files, 310 hidden, 2 too large";
    })) << window->GetSkippedText().toStdString();
    progress.CloseWindow();
    QTest::qWait(50);
}

} // namespace
