/*
 * Drives the change-directory dialog against a small folder tree and checks its lists, its path
 * label and the process's current directory. That directory is shared by the whole process: the
 * fixture moves into the tree before each test and back afterwards, and a test that needs another
 * start moves there before it creates the dialog. Expected paths are made canonical, because the
 * temporary folder may be reached through a symbolic link.
 */
#include "app/files/ChangeDirDlg.h"

#include "platform/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keeps the row order, so comparing the result checks the sorting as well as the content.
QStringList Entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

class ChangeDirDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The mixed case of Beta and alpha tests the sort order, while the hidden folder and the
        // plain file are there to be left out of the list.
        ASSERT_TRUE(QDir(root.path()).mkpath("Beta/inner"));
        ASSERT_TRUE(QDir(root.path()).mkpath("alpha"));
        ASSERT_TRUE(QDir(root.path()).mkpath(".hidden"));
        QFile file(root.filePath("plain.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(platform::ChangeDirectory(root.path().toStdString()));
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary tree
    // by the time root removes it.
    void TearDown() override { platform::ChangeDirectory(m_started); }

    void DoubleClick(app::CChangeDirDlg& dialog, const QString& entry)
    {
        QListWidget* list = dialog.Directories();
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        // A failed assertion returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        // The item's rectangle is in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the list.
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // QTest's double click leaves the button down; the release ends the gesture, so that
        // the next test's mouse moves are moves, not drags.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Initialised when the fixture is constructed, before SetUp changes the directory, so it holds
    // the place to return to.
    std::string m_started = platform::CurrentDirectory();
    QTemporaryDir root;
};

// From the keyboard: Enter on a folder enters it and the dialog stays; OK takes the folder
// selected.
TEST_F(ChangeDirDlgTest, EnterEntersAFolderAndOkTakesTheSelectedOne)
{
    app::CChangeDirDlg dialog;
    dialog.show();
    QListWidget* list = dialog.Directories();
    list->setFocus();
    list->setCurrentItem(list->findItems("[Beta]", Qt::MatchExactly).at(0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QString::fromStdString(platform::CurrentDirectory()),
        QDir(root.filePath("Beta")).canonicalPath());
    // Asserted, not just expected, since the next line takes the first match for [inner] and needs
    // it to exist.
    ASSERT_EQ(Entries(list), (QStringList{"[..]", "[inner]"}));
    list->setCurrentItem(list->findItems("[inner]", Qt::MatchExactly).at(0));
    dialog.accept();
    EXPECT_EQ(QString::fromStdString(platform::CurrentDirectory()),
        QDir(root.filePath("Beta/inner")).canonicalPath());
}

TEST_F(ChangeDirDlgTest, ListsTheSubdirectoriesInBracketsWithTheParent)
{
    app::CChangeDirDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Change Drive/Directory");
    // The order ignores case: by byte value Beta would come before alpha.
    EXPECT_EQ(Entries(dialog.Directories()), (QStringList{"[..]", "[alpha]", "[Beta]"}));
    EXPECT_EQ(dialog.CurrentPath()->text(), QDir(root.path()).canonicalPath());
}

TEST_F(ChangeDirDlgTest, DoubleClickMovesTheCurrentDirectoryAndCancelMovesBack)
{
    app::CChangeDirDlg dialog;
    dialog.show();
    // The clicks are aimed at item positions, so the window must be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DoubleClick(dialog, "[Beta]");
    const QString beta = QDir(root.filePath("Beta")).canonicalPath();
    EXPECT_EQ(QString::fromStdString(platform::CurrentDirectory()), beta);
    EXPECT_EQ(Entries(dialog.Directories()), (QStringList{"[..]", "[inner]"}));
    EXPECT_EQ(dialog.CurrentPath()->text(), beta);

    DoubleClick(dialog, "[..]");
    EXPECT_EQ(QString::fromStdString(platform::CurrentDirectory()),
              QDir(root.path()).canonicalPath());
    DoubleClick(dialog, "[alpha]");
    // The dialog stands in alpha by now; cancelling must return to the folder it was opened in,
    // not stay where the last double-click led.
    dialog.reject();
    EXPECT_EQ(QString::fromStdString(platform::CurrentDirectory()),
              QDir(root.path()).canonicalPath());
}

TEST_F(ChangeDirDlgTest, ALongPathIsCutAtItsStart)
{
    // Two names of 60 letters make the path too long for the label, so the text must get shorter
    // yet keep its last part, with the whole path in the tool tip.
    const QString deep = root.filePath(QString(60, 'd') + "/" + QString(60, 'e') + "/last");
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(platform::ChangeDirectory(deep.toStdString()));
    app::CChangeDirDlg dialog;
    dialog.show();
    const QString shown = dialog.CurrentPath()->text();
    EXPECT_TRUE(shown.endsWith("/last"));
    EXPECT_LT(shown.size(), deep.size());
    EXPECT_EQ(dialog.CurrentPath()->toolTip(), QDir(deep).canonicalPath());
}

TEST_F(ChangeDirDlgTest, TheRootHasNoParentEntry)
{
    ASSERT_TRUE(platform::ChangeDirectory("/"));
    app::CChangeDirDlg dialog;
    // Read without showing the dialog, so the constructor alone must have filled the list. The
    // [tmp] entry relies on a root folder that has a tmp directory.
    const QStringList entries = Entries(dialog.Directories());
    EXPECT_FALSE(entries.contains("[..]"));
    EXPECT_TRUE(entries.contains("[tmp]"));
    EXPECT_EQ(dialog.Drives()->currentText(), "[-/-]");
}

TEST_F(ChangeDirDlgTest, TheDrivesAreTheRootAndTheHomeFolder)
{
    const QString home = QString::fromStdString(platform::HomeDirectory());
    app::CChangeDirDlg dialog;
    dialog.show();
    QComboBox* drives = dialog.Drives();
    // When the home folder is the root itself the two entries fall together into one, and the rest
    // of the test has nothing to choose.
    ASSERT_EQ(drives->count(), home == "/" ? 1 : 2);
    EXPECT_EQ(drives->itemText(0), "[-/-]");
    if (home == "/")
        return;
    EXPECT_EQ(drives->itemText(1), "[-" + home + "-]");

    drives->setCurrentIndex(1);
    // Changing the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test sends it itself.
    emit drives->activated(1);
    EXPECT_EQ(QString::fromStdString(platform::CurrentDirectory()), QDir(home).canonicalPath());
    // The chosen drive must stay selected after the move.
    EXPECT_EQ(drives->currentIndex(), 1);
    EXPECT_EQ(dialog.CurrentPath()->text(), QDir(home).canonicalPath());
}

} // namespace
