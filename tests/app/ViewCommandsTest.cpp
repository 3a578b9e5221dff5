#include "app/FrameFixture.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

class ViewCommandsTest : public FrameTest {
protected:
    void OpenLines(int count)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            file.write(("line " + std::to_string(i) + "\n").c_str());
        file.close();
        frame->OpenInViewer(QFile::encodeName(path).toStdString(), 0, false);
    }

    bool Enabled(int command) { return frame->Router().QueryState(command).enabled; }
    CFileView& View() { return *frame->GetFileView(); }

    QTemporaryDir m_dir;
};

TEST_F(ViewCommandsTest, GotoSelectionIsEnabledWhileASelectionIsMarked)
{
    OpenLines(200);
    EXPECT_FALSE(Enabled(ui::id::kGotoSelection));
    View().ScrollLines(50);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Space);
    EXPECT_TRUE(Enabled(ui::id::kGotoSelection));
    View().ScrollLines(100);
    QTest::keyClick(&View(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(View().GetFirstLine(), 50);
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_FALSE(Enabled(ui::id::kGotoSelection));
}

} // namespace
