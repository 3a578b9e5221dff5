// Changes to the open file that are not saved: the caption's mark and the question before
// they would be lost.
#include "app/FrameFixture.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/SearchPane.h"
#include "text/TextBuf.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

const QByteArray kFile = "one\ntwo\nthree\n";

class UnsavedChangesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_notes = Write("notes.txt", kFile);
        m_other = Write("other.txt", "other\n");
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens notes.txt afresh and deletes its second line.
    void OpenAndChange()
    {
        Write("notes.txt", kFile);
        DiscardChangesOnNextOpen();
        ASSERT_TRUE(frame->Open({Bytes(m_notes)}));
        viewer::CFileView* view = frame->GetFileView();
        const int height = view->GetLineHeight();
        view->OnLButtonDown({40, height + height / 2});
        view->OnLButtonUp({40, height + height / 2});
        ASSERT_TRUE(frame->Router().Execute(ui::id::kEditClear));
        ASSERT_TRUE(frame->GetActiveDocument()->IsModified());
    }

    static std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
    QString Title(const QString& path) const { return path + QStringLiteral(" - Trawlix"); }

    QTemporaryDir m_dir;
    QString m_notes;
    QString m_other;
};

TEST_F(UnsavedChangesTest, TheCaptionMarksAChangedFileUntilItIsUndone)
{
    OpenAndChange();
    EXPECT_EQ(frame->windowTitle(), "*" + Title(m_notes));
    ASSERT_TRUE(frame->Router().Execute(ui::id::kEditUndo));
    EXPECT_EQ(frame->windowTitle(), Title(m_notes));
    ASSERT_TRUE(frame->Router().Execute(ui::id::kEditRedo));
    EXPECT_EQ(frame->windowTitle(), "*" + Title(m_notes));
}

// Closing the file, opening another, a click in the search pane, Print Search List and Exit
// each ask first. Cancel leaves everything as it was; Discard goes on and leaves the file as it
// is on disk; Save writes the changed lines over it, with its own line ends, then goes on.
TEST_F(UnsavedChangesTest, EveryWayOfLeavingAChangedFileAsksFirst)
{
    const struct {
        const char* name;
        std::function<void()> leave;
    } leaves[] = {
        {"Close File", [this] { frame->Router().Execute(ui::id::kCloseFile); }},
        {"Open", [this] { frame->Open({Bytes(m_other)}); }},
        {"a click in the search pane", [this] {
             results::SearchPane* pane = frame->GetSearchPane();
             {
                 const QSignalBlocker quiet(pane->View()->selectionModel()); // one click, one choice
                 pane->View()->clearSelection();
                 pane->View()->setCurrentIndex({});
             }
             pane->View()->setCurrentIndex(pane->Model()->index(0, 0));
             QCoreApplication::processEvents();
         }},
        {"Print Search List", [this] { frame->Router().Execute(ui::id::kPrintSearchList); }},
        {"Exit", [this] { frame->close(); }},
    };
    frame->GetSearchPane()->ShowFoundFiles({Bytes(m_other)});
    for (const auto& leave : leaves) {
        for (const QMessageBox::StandardButton answer :
             {QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Save}) {
            SCOPED_TRACE(std::string(leave.name) + " " + std::to_string(answer));
            frame->show();
            OpenAndChange();
            QString question;
            guisupport::AnswerNextModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                question = box->text();
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Save));
                box->button(answer)->click();
            });
            leave.leave();
            EXPECT_EQ(question, "Save changes to notes.txt?");
            const bool stayed = answer == QMessageBox::Cancel;
            EXPECT_EQ(frame->GetLastFile() == Bytes(m_notes) && frame->isVisible(), stayed);
            EXPECT_EQ(Read(m_notes), answer == QMessageBox::Save ? "one\nthree\n" : kFile);
        }
    }
}

// A file without changes, or changes undone again, go without a question.
TEST_F(UnsavedChangesTest, NoChangesNoQuestion)
{
    OpenAndChange();
    ASSERT_TRUE(frame->Router().Execute(ui::id::kEditUndo));
    const guisupport::ModalsClosed questions;
    ASSERT_TRUE(frame->Open({Bytes(m_other)}));
    EXPECT_EQ(questions.Count(), 0);
    EXPECT_EQ(frame->GetLastFile(), Bytes(m_other));
}

} // namespace
