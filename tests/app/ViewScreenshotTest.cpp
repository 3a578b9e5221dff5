// Saves pictures of the file view for a person to look at: a selection made with the mouse, a
// found text and the find-and-replace dialog. Runs only when TRAWLIX_SCREENSHOT_DIR names a
// folder (for example under Xvfb).
#include "app/MainFrame.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Grabs the whole screen instead of one widget, so the dialog, a window of its own, is in the
// picture too. Gives false when the picture cannot be saved.
bool SaveScreen(const QString& folder, const QString& name)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
}

TEST(ViewScreenshot, SelectionAndMark)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString sample = root.filePath("notes.txt");
    QFile file(sample);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 400; ++i)
        file.write("Line " + QByteArray::number(i) + " of the sample: the needle is here\n");
    // Closed so that all 400 lines are in the file before the frame opens it by name.
    file.close();

    app::CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.resize(1100, 700);
    frame.move(10, 10);
    frame.show();
    // A grab made before the window is exposed could miss it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.Open({QFile::encodeName(sample).toStdString()});
    viewer::CFileView& view = *frame.GetFileView();
    const int h = view.GetLineHeight();
    // Rows are h pixels high and count from 0, so the drag runs from row 3 to row 7, 2 pixels
    // below the top edge of each.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(80, 3 * h + 2));
    QTest::mouseMove(view.viewport(), QPoint(80, 7 * h + 2));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(80, 7 * h + 2));
    const std::string line5(view.GetVisibleLines()[5]);
    view.MarkText(line5, "needle", 5, true);
    // The wait keeps the event loop running, so the view can repaint before the grab.
    QTest::qWait(300);
    EXPECT_TRUE(SaveScreen(folder, "view-selection.png"));
    const std::string line10(view.GetVisibleLines()[10]);
    view.MarkText(line10, "needle", 10, true);
    QTest::qWait(300);
    EXPECT_TRUE(SaveScreen(folder, "view-mark.png"));

    view.GetFindReplace().OnEditFindReplace();
    viewer::FindReplaceDialog* dialog = view.GetFindReplace().GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    // The two edits are told apart only by their order among the dialog's children. Another edit
    // placed ahead of them would put these texts in the wrong fields.
    dialog->findChildren<QLineEdit*>().at(0)->setText("needle");
    dialog->findChildren<QLineEdit*>().at(1)->setText("pin");
    dialog->move(300, 250);
    QTest::qWait(300);
    dialog->Button(viewer::FindReplaceDialog::Request::FindNext)->click();
    QTest::qWait(300);
    EXPECT_TRUE(SaveScreen(folder, "find-replace-dialog.png"));
    dialog->close();
}

} // namespace
