// Saves pictures of the main window for a person to look at: runs only when
// TRAWLIX_SCREENSHOT_DIR names a folder (for example under Xvfb), and is skipped otherwise.
#include "app/MainFrame.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshot, MainWindow)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.resize(1100, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(300);
    EXPECT_TRUE(frame.grab().save(QDir(folder).filePath(QStringLiteral("main-window.png"))));
}
