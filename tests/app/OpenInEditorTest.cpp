// Open in Editor: the Display page's editor command, started without a shell for the open file
// at the view's top line.
#include "app/FrameFixture.h"
#include "app/config/ConfigSheet.h"
#include "guisupport/ModalAnswer.h"
#include "guisupport/ScopedVariable.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <fstream>

namespace {

class OpenInEditorTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // A stand-in editor in a folder whose name holds a space: it writes each of its arguments
    // on a line of arguments.txt beside it.
    QString FakeEditor()
    {
        const QString path = m_dir.filePath(QStringLiteral("fake editor"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to a ".part" file that is renamed when complete. ArgumentsGiven() waits
        // only for arguments.txt to exist, so writing to it directly could let the test read half
        // a list.
        script.write("#!/bin/sh\nout=\"$(dirname \"$0\")/arguments.txt\"\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                     "mv \"$out.part\" \"$out\"\n");
        script.close();
        // A newly created file carries no execute permission, and without it the script could not
        // be started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // The arguments as the editor got them, each ended by a line break.
    QByteArray ArgumentBytes()
    {
        const QString path = m_dir.filePath(QStringLiteral("arguments.txt"));
        if (!guisupport::WaitFor([&] { return QFile::exists(path); }))
            return "(the editor did not run)";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QStringList ArgumentsGiven()
    {
        return QString::fromUtf8(ArgumentBytes()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Sets the editor command on the Display page of the configuration sheet.
    void Configure(const QString& command)
    {
        guisupport::AnswerNextModal([command](QWidget* modal) {
            auto* sheet = qobject_cast<app::ConfigSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            sheet->Field("EditorCommand")->setText(command);
            sheet->accept();
        });
        ASSERT_TRUE(frame->Router().Execute(ui::id::kConfigure));
    }

    std::string FileOfLines(const QString& name, int lines)
    {
        // The name is returned in the byte form that OpenInViewer takes. The lines are flushed
        // when the local QFile goes out of scope.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= lines; ++i)
            file.write(QByteArray("line ") + QByteArray::number(i) + '\n');
        return QFile::encodeName(path).toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(OpenInEditorTest, IsEnabledForAnOpenFileOnly)
{
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kOpenInEditor).enabled);
    frame->Open({FileOfLines(QStringLiteral("a.txt"), 3)}, session::OpenFlag::PushHistory);
    EXPECT_TRUE(frame->Router().QueryState(ui::id::kOpenInEditor).enabled);
}

TEST_F(OpenInEditorTest, StartsTheEditorAtTheTopLineWithTheFileAsOneArgument)
{
    Configure(QStringLiteral("'%1' +%l -- %f").arg(FakeEditor()));
    const std::string file = FileOfLines(QStringLiteral("it's a \"100%l\" $HOME file.txt"), 500);
    frame->Open({file, 41}, session::OpenFlag::PushHistory);
    const long top = static_cast<long>(frame->GetFileView()->GetFirstLine()) + 1;
    ASSERT_GT(top, 1);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kOpenInEditor));
    EXPECT_EQ(ArgumentsGiven(),
        (QStringList{QStringLiteral("+%1").arg(top), "--", QFile::decodeName(file.c_str())}));
}

TEST_F(OpenInEditorTest, AFileNameThatIsNoUtf8ReachesTheEditorAsItsBytes)
{
    Configure(QStringLiteral("'%1' %f").arg(FakeEditor()));
    const std::string file = QFile::encodeName(m_dir.path()).toStdString() + "/bad\xff\xfename.txt";
    std::ofstream(file) << "line\n";
    frame->Open({file}, session::OpenFlag::PushHistory);
    ASSERT_EQ(frame->GetLastFile(), file);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kOpenInEditor));
    EXPECT_EQ(ArgumentBytes().toStdString(), file + "\n");
}

TEST_F(OpenInEditorTest, AnEditorThatCannotBeStartedIsReported)
{
    Configure(QStringLiteral("no-such-editor-here --line %l %f"));
    frame->Open({FileOfLines(QStringLiteral("a.txt"), 3)}, session::OpenFlag::PushHistory);
    QString said;
    guisupport::AnswerNextModal([&said](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        said = box->text();
        box->accept();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kOpenInEditor));
    EXPECT_EQ(said,
        "Cannot start the editor \"no-such-editor-here\": no program of that name was found on "
        "the search path (PATH).\nSet it on the Display page of File > Configure.");
}

// With no command of its own the default editor runs: $EDITOR here, an editor unknown by name
// and so taken for a terminal editor, in the terminal found on PATH. The Display page says so.
TEST_F(OpenInEditorTest, AnEmptyCommandStartsTheDefaultEditorThatTheDisplayPageShows)
{
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(bin));
    QFile terminal(bin + QStringLiteral("/x-terminal-emulator"));
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    terminal.write("#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
    terminal.close();
    terminal.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QString editor = FakeEditor();
    const guisupport::ScopedVariable path("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    const guisupport::ScopedVariable visual("VISUAL", std::nullopt);
    const guisupport::ScopedVariable terminalChosen("TERMINAL", std::nullopt);
    // Split as a shell would split it: the space of its folder is quoted.
    const guisupport::ScopedVariable editorChosen("EDITOR", "'" + QFile::encodeName(editor) + "'");

    QString shown;
    guisupport::AnswerNextModal([&shown](QWidget* modal) {
        auto* sheet = qobject_cast<app::ConfigSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        sheet->Field("EditorCommand")->clear();
        shown = sheet->Field("EditorCommand")->placeholderText();
        sheet->accept();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kConfigure));
    EXPECT_EQ(shown, QStringLiteral("default: x-terminal-emulator -e '%1' %f ($EDITOR)").arg(editor));

    const std::string file = FileOfLines(QStringLiteral("a.txt"), 3);
    frame->Open({file}, session::OpenFlag::PushHistory);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kOpenInEditor));
    EXPECT_EQ(ArgumentsGiven(), QStringList{QFile::decodeName(file.c_str())});
}

} // namespace
