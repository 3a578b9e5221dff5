/*
 * Drives the replace dialog through its own widgets, on real files in a temporary folder, and
 * checks what it shows against the bytes left on disk. The fixture writes the files and opens a
 * dialog that looks for needle with its case kept. A test types a replacement and previews it, may
 * untick changes, and then replaces what the preview listed. Previewing and replacing may still be
 * running when the click returns, so the helpers wait until the dialog stops working before a test
 * looks at anything.
 */
#include "results/ReplaceInFilesDlg.h"

#include "guisupport/ModalAnswer.h"
#include "platform/CodePage.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using testsupport::FileBytes;
using testsupport::TempDir;

class ReplaceInFilesDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SelectCodePage(platform::CodePage::Utf8);
        files = {dir.Write("a.txt", "one needle\nno\nneedle and needle\n"),
                 dir.Write("b.txt", "needle\r\n"), dir.Write("c.txt", "nothing\n")};
    }
    // An answer that no box took up must not reply to a box in a later test.
    void TearDown() override { guisupport::DropWaitingAnswers(); }

    std::unique_ptr<results::ReplaceInFilesDlg> MakeDialog()
    {
        search::RegexError error;
        search::MatchRules rules;
        rules.matchCase = true;
        // The dialog is given files as they stand now, so a test that wants other ones changes the
        // member before it calls MakeDialog.
        results::ReplaceInFilesDlg::Setup setup{*search::Matcher::Make("needle", rules, error),
                                                files, dir.Join("journal")};
        auto dialog = std::make_unique<results::ReplaceInFilesDlg>(std::move(setup));
        dialog->show();
        return dialog;
    }
    void Preview(results::ReplaceInFilesDlg& dialog, const QString& replacement)
    {
        dialog.ReplacementField()->setText(replacement);
        QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(guisupport::WaitFor([&] { return !dialog.IsWorking(); }));
    }
    void Replace(results::ReplaceInFilesDlg& dialog)
    {
        QTest::mouseClick(dialog.ReplaceButton(), Qt::LeftButton);
        ASSERT_TRUE(guisupport::WaitFor([&] { return !dialog.IsWorking(); }));
    }

    TempDir dir;
    std::vector<std::string> files;
};

TEST_F(ReplaceInFilesDlgTest, PreviewsEveryChangeAndReplacesOnlyWhatIsTicked)
{
    auto dialog = MakeDialog();
    EXPECT_FALSE(dialog->ReplaceButton()->isEnabled());
    Preview(*dialog, "pin");
    QTreeWidget* tree = dialog->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2) << "a file without a match is not listed";
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(dialog->CountLabel()->text(), "4 changes in 2 files");
    EXPECT_EQ(FileBytes(files[0]), "one needle\nno\nneedle and needle\n") << "a preview reads only";
    tree->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(guisupport::WaitFor([&] { return dialog->CountLabel()->text() == "2 changes in 1 file"; }));
    QSignalSpy replaced(dialog.get(), &results::ReplaceInFilesDlg::replaced);
    Replace(*dialog);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(FileBytes(files[0]), "one pin\nno\nneedle and pin\n");
    EXPECT_EQ(FileBytes(files[1]), "needle\r\n");
    EXPECT_TRUE(dialog->Report()->toPlainText().startsWith("Replaced 2 changes in 1 file."));
    // A preview is used up by its replacement; another one needs a new preview.
    EXPECT_FALSE(dialog->ReplaceButton()->isEnabled());
}

TEST_F(ReplaceInFilesDlgTest, AReplacementChangedAfterThePreviewWantsANewOne)
{
    auto dialog = MakeDialog();
    Preview(*dialog, "pin");
    EXPECT_TRUE(dialog->ReplaceButton()->isEnabled());
    dialog->ReplacementField()->setText("nail");
    EXPECT_FALSE(dialog->ReplaceButton()->isEnabled());
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 0);
    Preview(*dialog, "nail");
    Replace(*dialog);
    EXPECT_EQ(FileBytes(files[1]), "nail\r\n");
}

TEST_F(ReplaceInFilesDlgTest, AnEmptyReplacementIsConfirmedFirst)
{
    auto dialog = MakeDialog();
    Preview(*dialog, "");
    // The answer is set up before the click, so that it is there when the box comes up.
    guisupport::AnswerNextModal([](QWidget* box) {
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    Replace(*dialog);
    EXPECT_EQ(FileBytes(files[1]), "needle\r\n");
    // An answer serves one box, so the second click needs its own. The No has kept the preview,
    // and no new one is made here.
    guisupport::AnswerNextModal([](QWidget* box) {
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    Replace(*dialog);
    EXPECT_EQ(FileBytes(files[1]), "\r\n");
}

TEST_F(ReplaceInFilesDlgTest, ABinaryFileIsLeftOutUnlessAsked)
{
    // The length is given because a string built from the literal alone would end before the zero
    // byte.
    files = {dir.Write("d.bin", std::string("needle\0", 7))};
    auto dialog = MakeDialog();
    Preview(*dialog, "pin");
    ASSERT_EQ(dialog->Tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(dialog->Tree()->topLevelItem(0)->text(0).endsWith("not replaced: it is a binary file"));
    EXPECT_EQ(dialog->CountLabel()->text(), "0 changes in 0 files");
    // Ticking the box is followed by a new preview, which now counts the file.
    dialog->findChild<QCheckBox*>()->setChecked(true);
    Preview(*dialog, "pin");
    EXPECT_EQ(dialog->CountLabel()->text(), "1 change in 1 file");
    Replace(*dialog);
    EXPECT_EQ(FileBytes(files[0]), std::string("pin\0", 4));
}

// A picture of the dialog for a person to look at, when TRAWLIX_SCREENSHOT_DIR names a folder.
TEST_F(ReplaceInFilesDlgTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    for (int i = 0; i < 6; ++i)
        files.push_back(dir.Write("src/part" + std::to_string(i) + ".c",
                                  "int needle = " + std::to_string(i) + ";\nreturn needle * 2;\n"));
    auto dialog = MakeDialog();
    dialog->move(40, 40);
    Preview(*dialog, "haystack");
    dialog->Tree()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
    QTest::qWait(300);
    // Window 0 stands for the whole screen, so the dialog is first moved to a fixed place and
    // given time to paint.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath("replace-dialog.png")));
}

} // namespace
