#include "search/SearchProgress.h"
#include "results/SearchingDlg.h"

#include "guisupport/ModalAnswer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window reads the number found with the status line, on its timer.
TEST(SearchingDlg, ShowsHowManyFilesWereFoundSoFar)
{
    search::SearchProgress progress;
    auto* window = new results::CSearchingDlg(progress, 1);
    window->Open();
    EXPECT_EQ(window->GetFoundText(), QStringLiteral("0 found"));
    progress.SetStatus("/tmp/a.txt");
    progress.SetFoundCount(12);
    EXPECT_TRUE(guisupport::WaitFor([&] { return window->GetFoundText() == "12 found"; }));
    EXPECT_EQ(window->GetStatus(), QStringLiteral("/tmp/a.txt"));
    progress.CloseWindow(); // the search's end: the window closes and deletes itself
    QTest::qWait(50);
}

} // namespace
