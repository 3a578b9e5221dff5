/*
 * Drives the settings sheet and the field helpers under it without a user. Each sheet is built
 * from one constant set of start values; the tests write into its fields, accept, reject or change
 * the page, and then read the result and the values handed over. Refusals come up as modal message
 * boxes that would block the test, so such steps run inside a helper that closes the box from a
 * timer and returns its text. The last tests call the parsing, sizing and check box functions
 * directly, to pin down edge cases that the sheet shows only in part.
 */
#include "app/config/ConfigSheet.h"
#include "ui/DataExchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The values are picked to show something: LineNum is 2, which a check box can show but not give
// back, and 0.5 is exact in a float, so it appears as "0.5" without rounding digits.
app::Settings StartValues()
{
    app::Settings values;
    values.SetInt("TabSize", 4);
    values.SetInt("LineNum", 2);
    values.SetInt("Autoload", 0);
    values.SetNumber("LMargin", 0.5f);
    values.SetInt("Header", 1);
    values.SetInt("LineWrapCol", 72);
    values.SetInt("Threads", 0);
    values.SetBytes("SkipFolders", ".git;build*");
    values.SetInt("LongestLine", 3681);
    values.SetBytes("EditorCommand", "gvim +%l %f");
    return values;
}
// Shared by the sheet tests and constant, so no test can change what the next one starts from.
const app::Settings kStart = StartValues();

// Runs the action and answers the message box it raises; returns the box's text, or an empty
// text when none came up. The watch ends with the action, so it cannot answer a later test's box.
QString MessageOf(const std::function<void()>& action)
{
    QString text;
    // The timer has to run before the action starts, because a modal box keeps the action from
    // returning; the ticks arrive through the box's own event loop.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The cast gives null both when no modal widget is up and when it is something other than
        // a message box; the tick then does nothing and the next one looks again. Should several
        // boxes follow each other, the text of the last is returned.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->close();
        }
    });
    watch.start();
    action();
    return text;
}

TEST(ConfigSheet, ShowsTheValuesOnItsThreePages)
{
    app::ConfigSheet sheet(kStart);
    EXPECT_EQ(sheet.windowTitle(), "Trawlix Config");
    EXPECT_EQ(sheet.Pages()->tabText(0), "Display");
    EXPECT_EQ(sheet.Pages()->tabText(1), "Print");
    EXPECT_EQ(sheet.Pages()->tabText(2), "Search");
    EXPECT_EQ(sheet.Pages()->currentIndex(), 0);
    EXPECT_EQ(sheet.Field("TabSize")->text(), "4");
    // The stored value is 2, not 1: the box shows it as checked all the same.
    EXPECT_TRUE(sheet.Box("LineNum")->isChecked());
    EXPECT_FALSE(sheet.Box("Autoload")->isChecked());
    EXPECT_EQ(sheet.Field("Threads")->text(), "0");
    EXPECT_EQ(sheet.Field("LongestLine")->text(), "3681");
    EXPECT_EQ(sheet.Field("EditorCommand")->text(), "gvim +%l %f");
    EXPECT_EQ(sheet.Field("LMargin")->text(), "0.5");
    EXPECT_EQ(sheet.Field("LineWrapCol")->text(), "72");
    EXPECT_EQ(sheet.Box("Header")->text(), "  H&eader");
    EXPECT_EQ(sheet.Field("SkipFolders")->text(), ".git;build*");
}

// Every field of every page is reached with Alt and a letter: a check box by its own text, an
// entry field by the label it is the buddy of; no letter twice on a page.
TEST(ConfigSheet, EveryFieldHasAMnemonic)
{
    app::ConfigSheet sheet(kStart);
    for (int index = 0; index < sheet.Pages()->count(); ++index) {
        const QWidget* page = sheet.Pages()->widget(index);
        // Begun anew for each page, so two pages may use the same letter.
        QList<QChar> letters;
        // Takes the letter after the first ampersand, in lower case because Alt does not tell the
        // cases apart: "  H&eader" gives e. The assertion leaves only this lambda, but it must
        // come before the lookup: with no ampersand, at is -1 and the first character would pass
        // for the mnemonic.
        const auto take = [&letters](const QString& text) {
            const qsizetype at = text.indexOf(u'&');
            ASSERT_GE(at, 0) << text.toStdString();
            const QChar letter = text.at(at + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters << letter;
        };
        for (const QCheckBox* box : page->findChildren<QCheckBox*>())
            take(box->text());
        // An entry field has no text of its own to carry a letter, so the label is looked up
        // backwards, by the field it names as its buddy.
        for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
            const QList<QLabel*> labels = page->findChildren<QLabel*>();
            const auto buddy = std::find_if(labels.begin(), labels.end(),
                [field](const QLabel* label) { return label->buddy() == field; });
            ASSERT_NE(buddy, labels.end());
            take((*buddy)->text());
        }
    }
}

TEST(ConfigSheet, OkHandsOverTheEditedValues)
{
    app::ConfigSheet sheet(kStart);
    // Blanks around a number are dropped, and 16 is the highest tab size taken.
    sheet.Field("TabSize")->setText(" 16 ");
    sheet.Box("Autoload")->setChecked(true);
    sheet.Field("Threads")->setText("1");
    sheet.Field("LongestLine")->setText("0");
    sheet.Field("EditorCommand")->setText("'/opt/my editor' --line %l %f");
    sheet.Pages()->setCurrentIndex(1);
    sheet.Field("LMargin")->setText("0.75");
    sheet.Field("LineWrapCol")->setText("200");
    sheet.Box("Header")->setChecked(false);
    sheet.Pages()->setCurrentIndex(2);
    // The field holds Unicode text and the setting bytes: the é typed here comes back as the two
    // UTF-8 bytes c3 a9. The quoted "a;b" keeps its quotes.
    sheet.Field("SkipFolders")->setText("node_modules;\"a;b\";caf\u00e9*");
    // The empty text says that no box came up, so no field on the three pages was refused.
    EXPECT_EQ(MessageOf([&] { sheet.accept(); }), "");
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    const app::Settings values = sheet.Values();
    EXPECT_EQ(values.Int("TabSize"), 16);
    EXPECT_EQ(values.Int("LineNum"), 1) << "a stored 2 comes back as 1";
    EXPECT_EQ(values.Int("Autoload"), 1);
    EXPECT_EQ(values.Number("LMargin"), 0.75f);
    EXPECT_EQ(values.Int("Header"), 0);
    EXPECT_EQ(values.Int("LineWrapCol"), 200);
    EXPECT_EQ(values.Int("Threads"), 1);
    EXPECT_EQ(values.Int("LongestLine"), 0);
    EXPECT_EQ(values.Bytes("SkipFolders"), "node_modules;\"a;b\";caf\xc3\xa9*");
    EXPECT_EQ(values.Bytes("EditorCommand"), "'/opt/my editor' --line %l %f");
}

TEST(ConfigSheet, RefusedFieldsKeepTheSheetOpenOnTheirPage)
{
    // The field is given as a function because every case builds a sheet of its own, and the field
    // exists only once that sheet does.
    struct Case {
        const char* name;
        int page;
        QLineEdit* (*field)(app::ConfigSheet&);
        const char* text;
        const char* message;
    };
    const auto tab = [](app::ConfigSheet& s) { return s.Field("TabSize"); };
    const auto margin = [](app::ConfigSheet& s) { return s.Field("LMargin"); };
    const auto wrap = [](app::ConfigSheet& s) { return s.Field("LineWrapCol"); };
    const auto threads = [](app::ConfigSheet& s) { return s.Field("Threads"); };
    const auto skip = [](app::ConfigSheet& s) { return s.Field("SkipFolders"); };
    const auto longest = [](app::ConfigSheet& s) { return s.Field("LongestLine"); };
    const auto editor = [](app::ConfigSheet& s) { return s.Field("EditorCommand"); };
    // One character more than the setting allows, 512 against 511. It has to outlive the cases,
    // which keep only a pointer to its text.
    const std::string longList(app::BytesKey("SkipFolders").Spec().maxLength + 1, 'x');
    // Two kinds of refusal: text that is no whole number gets "positive integer", a number outside
    // the range gets the limits. So "4x" gets the first and 17 the second, and so does -1, since
    // it does read as a number.
    const Case cases[] = {
        {"tab_17", 0, tab, "17", "Please enter an integer between 0 and 16."},
        {"tab_minus_one", 0, tab, "-1", "Please enter an integer between 0 and 16."},
        {"tab_letters", 0, tab, "abc", "Please enter a positive integer."},
        {"tab_number_then_letters", 0, tab, "4x", "Please enter a positive integer."},
        {"tab_empty", 0, tab, "", "Please enter a positive integer."},
        {"threads_1025", 0, threads, "1025", "Please enter an integer between 0 and 1024."},
        {"threads_letters", 0, threads, "all", "Please enter a positive integer."},
        {"longest_line_negative", 0, longest, "-1", "Please enter an integer between 0 and 2147483647."},
        {"longest_line_letters", 0, longest, "any", "Please enter a positive integer."},
        {"editor_open_quote", 0, editor, "gvim '%f",
            "The editor command cannot be read: a single quote is not closed."},
        {"wrap_201", 1, wrap, "201", "Please enter an integer between 0 and 200."},
        {"margin_letters", 1, margin, "wide", "Please enter a number."},
        {"margin_point_zero", 1, margin, ".0", "Please enter a number."},
        {"skip_folders_512", 2, skip, longList.c_str(), "Please enter no more than 511 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::ConfigSheet sheet(kStart);
        // Without being shown the sheet would be invisible anyway, and the check that it stays
        // open would mean nothing.
        sheet.show();
        sheet.Pages()->setCurrentIndex(c.page);
        QLineEdit* field = c.field(sheet);
        field->setText(c.text);
        EXPECT_EQ(MessageOf([&] { sheet.accept(); }), c.message);
        EXPECT_TRUE(sheet.isVisible());
        // A dialog's result is Rejected from the start, so this only says that the sheet was not
        // accepted; that it is still open is told by its visibility.
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        EXPECT_EQ(sheet.Pages()->currentIndex(), c.page);
        // Asks the sheet which of its children holds the focus, not the application, so the sheet
        // need not be the active window.
        EXPECT_EQ(sheet.focusWidget(), field);
    }
}

TEST(ConfigSheet, LeavingAPageWithARefusedFieldStaysOnIt)
{
    app::ConfigSheet sheet(kStart);
    sheet.show();
    sheet.Field("TabSize")->setText("99");
    // The check hangs on the page change itself: setCurrentIndex raises the box, and the sheet
    // ends up on the page it was to leave.
    EXPECT_EQ(MessageOf([&] { sheet.Pages()->setCurrentIndex(1); }),
              "Please enter an integer between 0 and 16.");
    EXPECT_EQ(sheet.Pages()->currentIndex(), 0);
    // With a valid value in the same field the same step goes through, so the earlier refusal
    // leaves nothing behind that blocks the sheet.
    sheet.Field("TabSize")->setText("8");
    EXPECT_EQ(MessageOf([&] { sheet.Pages()->setCurrentIndex(1); }), "");
    EXPECT_EQ(sheet.Pages()->currentIndex(), 1);
}

TEST(ConfigSheet, CancelHandsOverNothing)
{
    app::ConfigSheet sheet(kStart);
    // This text would be refused on OK. Cancelling must neither check it nor take it over, so
    // TabSize is still 4 afterwards.
    sheet.Field("TabSize")->setText("abc");
    sheet.reject();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(sheet.Values().Int("TabSize"), 4);
}

// An empty optional stands for refused text. For whole numbers, -1 wraps to 4294967295 and a
// number too large stops at that same value, so both read as numbers and it is left to a range
// check to turn them down. "00" is taken, "-0" is not.
TEST(DataExchange, ReadsNumbersAsTheFieldsDo)
{
    const struct {
        const char* text;
        std::optional<unsigned> value;
    } unsignedCases[] = {
        {"0", 0u}, {" 12\t", 12u}, {"+7", 7u}, {"-1", 4294967295u}, {"00", 0u},
        {"-0", std::nullopt}, {"99999999999", 4294967295u}, {"1 2", std::nullopt},
        {"", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : unsignedCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::ParseUnsigned(c.text), c.value);
    }
    // Only the point separates decimals, so "1,5" is refused. ".5" and "5." are taken but ".0" is
    // not, the same text the sheet refuses for a margin.
    const struct {
        const char* text;
        std::optional<double> value;
    } numberCases[] = {
        {"0", 0.0}, {"0.0", 0.0}, {".0", std::nullopt}, {" 0.75 ", 0.75}, {"-1.5", -1.5},
        {"2e1", 20.0}, {".5", 0.5}, {"5.", 5.0}, {"1,5", std::nullopt}, {"nan", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : numberCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::ParseNumber(c.text), c.value);
    }
}

TEST(DataExchange, ANumericFieldGrowsWithItsFont)
{
    for (const int pixels : {12, 24, 40}) {
        SCOPED_TRACE(pixels);
        QLineEdit field;
        QFont font = field.font();
        font.setPixelSize(pixels);
        field.setFont(font);
        ui::FitFieldToDigits(&field, 9);
        field.setText(QStringLiteral("0.1234567"));
        // No layout sizes the field here, so it is given the greatest width it allows itself; the
        // text has to fit within that. The nine characters match the nine asked for above.
        field.resize(field.maximumWidth(), field.sizeHint().height());
        const int text = field.fontMetrics().horizontalAdvance(field.text());
        EXPECT_GE(field.contentsRect().width(), text);
        EXPECT_LT(field.maximumWidth(), 3 * text); // still a short field
    }
}

TEST(DataExchange, ChecksShowNonZeroUpToTwoAsChecked)
{
    QCheckBox box;
    // 3 shows as unchecked, so it is not simply any non-zero value that counts. Reading gives only
    // 0 or 1, which is why a stored 2 comes back as 1.
    for (const auto& [value, checked] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}}) {
        ui::ShowCheck(&box, value);
        EXPECT_EQ(box.isChecked(), checked) << value;
        EXPECT_EQ(ui::ReadCheck(&box), checked ? 1 : 0);
    }
}

} // namespace
