/*
 * Tests the bounded list of files viewed and the dialog that offers it. Records are appended at
 * the end with a line counted from 0, the oldest leave at the front, and the newest is taken from
 * the back. The dialog lists them in that order, and once accepted it points to the chosen record
 * inside the history, so the history must outlive the dialog.
 */
#include "app/files/HistoryDlg.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using app::CHistory;
using app::FileHistory;

TEST(FileHistory, KeepsTheNewestSixtyThree)
{
    FileHistory history;
    // Seventy records for 63 places: /f0 to /f6 are pushed out, so index 0 holds /f7 and index 62
    // holds /f69.
    for (int i = 0; i < 70; ++i)
        history.Append({"/f" + std::to_string(i), i});
    ASSERT_EQ(history.Size(), 63u);
    EXPECT_EQ(history[0].path, "/f7");
    EXPECT_EQ(history[62].path, "/f69");
    // Taking the newest also removes it, which leaves 62.
    EXPECT_EQ(history.TakeNewest().line, 69);
    EXPECT_EQ(history.Size(), 62u);
}

class HistoryDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        history.Append({"/a/one.txt", 0});
        history.Append({"/b/two.txt", 41});
        history.Append({"/c/three.txt", 7});
    }
    FileHistory history;
};

// Each entry shows the line that was at the top counted from 1, as the status bar counts.
TEST_F(HistoryDlgTest, ListsOldestFirstWithTheNewestSelected)
{
    app::CHistoryDlg dialog(history);
    EXPECT_EQ(dialog.windowTitle(), "History");
    QListWidget* list = dialog.List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "/a/one.txt[1]");
    EXPECT_EQ(list->item(1)->text(), "/b/two.txt[42]");
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->item(2)->isSelected());
}

TEST(HistoryDlgNames, PercentSignsInANameAreShownAsTheyStand)
{
    FileHistory history;
    // A name put into a text template before the line number would have its own "%1" replaced by
    // the number; these names must come through unchanged.
    history.Append({"/d/name%1.txt", 12});
    history.Append({"/d/%2%1", 3});
    app::CHistoryDlg dialog(history);
    EXPECT_EQ(dialog.List()->item(0)->text(), "/d/name%1.txt[13]");
    EXPECT_EQ(dialog.List()->item(1)->text(), "/d/%2%1[4]");
}

TEST_F(HistoryDlgTest, OkChoosesTheSelectedRecordAndCancelNone)
{
    app::CHistoryDlg chosen(history);
    chosen.List()->setCurrentRow(1);
    chosen.accept();
    EXPECT_EQ(chosen.result(), QDialog::Accepted);
    // Compares addresses, not contents: the choice is the history's own record at the selected
    // row.
    EXPECT_EQ(chosen.Chosen(), &history[1]);

    app::CHistoryDlg cancelled(history);
    cancelled.reject();
    EXPECT_EQ(cancelled.Chosen(), nullptr);
}

TEST_F(HistoryDlgTest, DoubleClickIsOk)
{
    app::CHistoryDlg dialog(history);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* list = dialog.List();
    // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport, and
    // the dialog has to be exposed before it is read.
    const QRect first = list->visualItemRect(list->item(0));
    // The newest row is selected at first, so the click on row 0 must move the selection before
    // the double click accepts.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Chosen(), &history[0]);
}

TEST(HistoryDlgEmpty, ChoosesNothing)
{
    FileHistory history;
    app::CHistoryDlg dialog(history);
    // Without records there is no selected row, so even OK yields null.
    dialog.accept();
    EXPECT_EQ(dialog.Chosen(), nullptr);
}

} // namespace
