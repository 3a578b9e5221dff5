// The filters in the window: the options bar's Filters button edits the criteria, a search
// keeps them in its history and says what they left out, the found binary files are marked,
// and the settings keep them.
#include "FrameFixture.h"

#include "app/optionsbar/FilterButton.h"
#include "app/optionsbar/FiltersDialog.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/settings/FilterSettings.h"
#include "app/settings/Settings.h"
#include "app/status/StsMtr.h"
#include "guisupport/ModalAnswer.h"
#include "results/FoundModel.h"
#include "results/SearchPane.h"
#include "search/FilterValues.h"
#include "search/SearchThd.h"
#include "ui/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Drives the search filters from the Filters button, its menu and its dialog through to the
// criteria, the search results and the stored settings. The fixture writes files below a temporary
// folder, runs one search over it and reads back the listed names. The filters live in the
// session's criteria, which the button edits and mirrors, so the tests change them through the
// button and then look at both sides. The dialog and the settings are also tested alone, without a
// search.
class SearchFiltersTest : public FrameTest {
protected:
    void Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    app::FilterButton* Button() const { return frame->GetOptionsBar()->Filters(); }

    void RunSearch()
    {
        app::OptionsBar* bar = frame->GetOptionsBar();
        bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("needle"));
        bar->Combo(ui::id::kPaths)->setEditText(root.path());
        // Takes in every file name, so a file missing from the results was left out by a filter or
        // has no match. The filters themselves are not touched here: a test sets them before the
        // call.
        bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral("*"));
        ASSERT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
        ASSERT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
    }

    QStringList Names() const
    {
        const results::FoundModel* model = frame->GetSearchPane()->Model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, results::FoundModel::kName).data().toString();
        // Sorted so that a comparison does not depend on the order in which the search found the
        // files.
        names.sort();
        return names;
    }

    QTemporaryDir root;
};

TEST_F(SearchFiltersTest, TheMenusTogglesEditTheCriteriaAndTheButtonSaysSo)
{
    EXPECT_EQ(Button()->text(), QStringLiteral("F&ilters"));
    Button()->Toggle(QStringLiteral("ignoreFiles"))->trigger();
    Button()->Toggle(QStringLiteral("hidden"))->trigger();
    const search::FilterCrit& filters = frame->Session().Criteria().m_filters;
    EXPECT_TRUE(filters.ignoreFiles);
    EXPECT_TRUE(filters.hidden);
    EXPECT_FALSE(filters.followLinks);
    // The asterisk appears as soon as some filter is set, and the tooltip names those that are.
    // The reset below has to clear the criteria and the check marks alike.
    EXPECT_EQ(Button()->text(), QStringLiteral("F&ilters*"));
    EXPECT_EQ(Button()->toolTip(), QStringLiteral("Filters: ignore files, hidden"));
    Button()->menu()->findChild<QAction*>(QStringLiteral("resetFilters"))->trigger();
    EXPECT_EQ(frame->Session().Criteria().m_filters, search::FilterCrit{});
    EXPECT_FALSE(Button()->Toggle(QStringLiteral("hidden"))->isChecked());
}

TEST_F(SearchFiltersTest, AFileTypePutsItsSpecificationsInTheField)
{
    QMenu* types = Button()->menu()->findChild<QMenu*>(QStringLiteral("FileTypes"));
    ASSERT_TRUE(types);
    // The menu is never opened on screen here, so the signal that opening it would send is sent by
    // hand before its entries are looked up.
    emit types->aboutToShow();
    QAction* c = types->findChild<QAction*>(QStringLiteral("c"));
    ASSERT_TRUE(c);
    c->trigger();
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kFileSpecs)->currentText(),
              QStringLiteral("*.c;*.h"));
}

// The search leaves out what the ignore file names and the hidden file, marks the binary file,
// says what it left out, and keeps its filters: stepping back to it brings them back.
TEST_F(SearchFiltersTest, ASearchKeepsItsFiltersAndSaysWhatTheyLeftOut)
{
    Write(QStringLiteral(".ignore"), "skip.txt\n");
    Write(QStringLiteral("skip.txt"), "needle");
    Write(QStringLiteral(".hidden.txt"), "needle");
    Write(QStringLiteral("a.txt"), "needle");
    // The length is given because the literal holds zero bytes, at which the constructor would
    // otherwise stop: six letters and two zeros make 8. The zeros are what gets the file marked as
    // binary.
    Write(QStringLiteral("bin.dat"), QByteArray("needle\0\0", 8));
    Button()->Toggle(QStringLiteral("ignoreFiles"))->trigger();
    RunSearch();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("bin.dat (binary)")}));
    const QString status = frame->GetStatusBar()->GetIdleText();
    // The one skipped is skip.txt. The two hidden are .hidden.txt and .ignore itself, which is
    // counted although it does not contain the word, so the count does not depend on a match.
    EXPECT_TRUE(status.contains(QStringLiteral("; 1 skipped by ignore files, 2 hidden")))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" - ignore files"))) << status.toStdString();

    Button()->Toggle(QStringLiteral("ignoreFiles"))->trigger();
    RunSearch();
    // With the ignore file no longer obeyed, skip.txt joins a.txt and bin.dat; the hidden files
    // still stay out. Stepping back then has to restore the first search's setting over the one
    // just switched off.
    EXPECT_EQ(Names().size(), 3);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kPriorSearch));
    EXPECT_TRUE(frame->Session().Criteria().m_filters.ignoreFiles);
    EXPECT_TRUE(Button()->Toggle(QStringLiteral("ignoreFiles"))->isChecked());
}

TEST_F(SearchFiltersTest, MoreFiltersTakesWhatItCanReadAndRefusesTheRest)
{
    {
        app::FiltersDialog dialog(search::FilterCrit{});
        dialog.findChild<QLineEdit*>(QStringLiteral("maxDepth"))->setText(QStringLiteral("3"));
        dialog.findChild<QLineEdit*>(QStringLiteral("largerThan"))->setText(QStringLiteral("10k"));
        dialog.findChild<QLineEdit*>(QStringLiteral("changedWithin"))->setText(QStringLiteral("7d"));
        dialog.findChild<QLineEdit*>(QStringLiteral("changedBefore"))
            ->setText(QStringLiteral("2026-12-01"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Filters().maxDepth, 3);
        // Sizes use binary units, so "10k" is 10 * 1024 = 10240 bytes, while ages are kept in
        // seconds, so "7d" is 7 * 86400 = 604800.
        EXPECT_EQ(dialog.Filters().largerThan, 10u << 10);
        EXPECT_EQ(dialog.Filters().changedWithin, 7 * 86400);
        EXPECT_EQ(search::FormatDate(dialog.Filters().changedBefore), "2026-12-01");
    }
    app::FiltersDialog dialog(search::FilterCrit{});
    dialog.findChild<QLineEdit*>(QStringLiteral("smallerThan"))->setText(QStringLiteral("lots"));
    QString said;
    // Queued before accept(), which puts up the message box and waits for it. If no box appeared,
    // the text would stay empty and the last check would fail.
    guisupport::AnswerNextModal([&said](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            said = box->text();
            box->accept();
        }
    });
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Please enter a size"))) << said.toStdString();
}

// Every filter comes back from the settings as it went in.
TEST(FilterSettings, KeepEveryFilter)
{
    // Each field gets a value other than its default, so one that was not stored would show up in
    // the comparison. The upper size is 3 GiB, or 3221225472, which is too big for a signed 32-bit
    // number and so also tests that the settings keep the full width.
    search::FilterCrit filters{.ignoreFiles = true, .hidden = true, .followLinks = true,
                               .maxDepth = 4, .largerThan = 1 << 20, .smallerThan = std::uint64_t{3} << 30,
                               .changedWithin = 2 * 3600, .skipBinary = true};
    ASSERT_TRUE(search::ParseDate("2026-01-02", filters.changedAfter));
    ASSERT_TRUE(search::ParseDate("2026-12-01 14:30", filters.changedBefore));
    app::Settings settings;
    // Settings that hold no filters yet must read as the defaults, meaning that nothing is
    // filtered.
    EXPECT_EQ(app::FiltersOf(settings), search::FilterCrit{});
    app::StoreFilters(settings, filters);
    EXPECT_EQ(app::FiltersOf(settings), filters);
}

} // namespace
