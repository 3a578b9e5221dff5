// Replace in Files and Undo Last Replace from the main window: the search pane's files, the
// rows of those replaced, the open file loaded again.
#include "FrameFixture.h"

#include "app/optionsbar/OptionsBar.h"
#include "guisupport/ModalAnswer.h"
#include "results/FoundModel.h"
#include "results/ReplaceInFilesDlg.h"
#include "results/SearchPane.h"
#include "text/TextBuf.h"
#include "ui/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Runs a replacement and its undo through the real commands and dialogs, over files in a temporary
// folder, and checks the result on disk, in the listed rows and in the open document. A search
// comes first, because the replacement works on the files it listed. The answer to a modal window
// has to be queued before the command that opens it, since that call does not return until the
// window closes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReplaceInFilesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The folder must be valid before a path below it goes into XDG_DATA_HOME; a failure here
        // ends SetUp, and the test body is then not run.
        ASSERT_TRUE(root.isValid());
        ::setenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit().constData(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("XDG_DATA_HOME");
        guisupport::DropWaitingAnswers();
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(root.filePath(name));
        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that
        // returns a value. The file closes on return, so its bytes are written out for the caller.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    void Search(const QString& text)
    {
        app::OptionsBar* bar = frame->GetOptionsBar();
        bar->Combo(ui::id::kSearchText)->setEditText(text);
        bar->Combo(ui::id::kPaths)->setEditText(root.path());
        bar->Combo(ui::id::kFileSpecs)->setEditText(".txt");
        bar->CheckBox(ui::id::kDeepSearch)->setChecked(false);
        ASSERT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
        ASSERT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
    }

    std::string FirstLine() const
    {
        const std::string_view* line = frame->GetActiveDocument()->GetTextBuf()->GetLinePos(0);
        // Copies the characters, because the view does not own them and the buffer changes when
        // the file is loaded again. A missing line gives an empty string.
        return line != nullptr ? std::string(*line) : std::string();
    }

    QTemporaryDir root;
};

TEST_F(ReplaceInFilesTest, ReplacesThePanesFilesMarksTheirRowsAndReloadsTheOpenFile)
{
    const QString open = Write("open.txt", "one needle\n");
    const QString other = Write("other.txt", "needle\n");
    Search("needle");
    ASSERT_TRUE(frame->Open(session::Location{QFile::encodeName(open).toStdString()}));
    ASSERT_EQ(FirstLine(), "one needle");
    ASSERT_TRUE(frame->Router().QueryState(ui::id::kReplaceInFiles).enabled);

    bool answered = false;
    guisupport::AnswerNextModal([&answered](QWidget* modal) {
        auto* dialog = qobject_cast<results::ReplaceInFilesDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ReplacementField()->setText(QStringLiteral("pin"));
        dialog->PreviewButton()->click();
        ASSERT_TRUE(guisupport::WaitFor([dialog] { return !dialog->IsWorking(); }));
        dialog->ReplaceButton()->click();
        ASSERT_TRUE(guisupport::WaitFor([dialog] { return !dialog->IsWorking(); }));
        // Set only once preview and replacement have both finished. A failed ASSERT above leaves
        // just the lambda, so this flag tells the test that the dialog went all the way.
        answered = true;
        dialog->reject();
    });
    EXPECT_TRUE(frame->Router().Execute(ui::id::kReplaceInFiles));
    EXPECT_TRUE(answered);
    EXPECT_EQ(ReadAll(open), "one pin\n");
    EXPECT_EQ(ReadAll(other), "pin\n");
    EXPECT_EQ(FirstLine(), "one pin");
    const results::FoundModel* model = frame->GetSearchPane()->Model();
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_TRUE(model->index(row, results::FoundModel::kName).data(Qt::FontRole).value<QFont>().italic());

    guisupport::AnswerNextModal([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->accept();
    });
    EXPECT_TRUE(frame->Router().Execute(ui::id::kUndoLastReplace));
    EXPECT_EQ(ReadAll(open), "one needle\n");
    EXPECT_EQ(ReadAll(other), "needle\n");
    EXPECT_EQ(FirstLine(), "one needle");
}

} // namespace
