// Keyboard reach of the windows: every menu item and every dialog field has a mnemonic, none
// the same as another in its menu, dialog or window; the record dialogs' Tab goes as they read.
#include "FrameFixture.h"

#include "app/config/ConfigSheet.h"
#include "app/files/ChangeDirDlg.h"
#include "app/optionsbar/OptionsBar.h"
#include "document/ColumnDlg.h"
#include "document/FindDeleteDlg.h"
#include "document/LreclDlg.h"
#include "document/TranslateDlg.h"
#include "viewer/FindReplaceDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <map>
#include <memory>
#include <vector>

namespace {

// Who uses each mnemonic, and the texts that should have one and do not.
struct Mnemonics {
    std::map<QKeySequence, QStringList> users;
    QStringList missing;

    void Add(const QString& text, bool needsOne)
    {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            users[key] << text;
        else if (needsOne)
            missing << text;
    }

    void ExpectEachHasOneOfItsOwn(const std::string& where) const
    {
        SCOPED_TRACE(where);
        EXPECT_EQ(missing, QStringList());
        for (const auto& [key, texts] : users)
            EXPECT_EQ(texts.size(), 1) << key.toString().toStdString() << ": "
                                       << texts.join(", ").toStdString();
    }
};

// A field is reached by its own mnemonic (a check box, a radio button) or by its label's.
bool IsField(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    const bool partOfAnother = qobject_cast<const QComboBox*>(parent)
        || qobject_cast<const QAbstractSpinBox*>(parent);
    return !partOfAnother
        && (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
            || qobject_cast<const QAbstractSpinBox*>(widget)
            || qobject_cast<const QAbstractItemView*>(widget));
}

// The mnemonics of what `root` shows: its buttons' and its labels', and the fields that none
// of them reaches.
Mnemonics WindowMnemonics(const QWidget* root)
{
    Mnemonics mnemonics;
    std::vector<const QWidget*> reached;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || !label->buddy())
            continue;
        mnemonics.Add(label->text(), true);
        reached.push_back(label->buddy());
    }
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root) || button->text().isEmpty())
            continue;
        const bool field = !qobject_cast<const QPushButton*>(button);
        mnemonics.Add(button->text(), field);
    }
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(root) && IsField(widget)
            && std::find(reached.begin(), reached.end(), widget) == reached.end())
            mnemonics.missing << widget->metaObject()->className() + (u' ' + widget->objectName());
    }
    return mnemonics;
}

using MnemonicsTest = FrameTest;

TEST_F(MnemonicsTest, EveryMenuItemHasAMnemonicOfItsOwnInItsMenu)
{
    for (const QAction* top : frame->menuBar()->actions()) {
        Mnemonics items;
        for (const QAction* item : top->menu()->actions()) {
            if (!item->isSeparator())
                items.Add(item->text(), true);
        }
        items.ExpectEachHasOneOfItsOwn(top->text().toStdString());
    }
}

// The menu bar's titles and the options bar's fields share the window's Alt keys.
TEST_F(MnemonicsTest, TheMenuBarAndTheOptionsBarShareNoMnemonic)
{
    Mnemonics window = WindowMnemonics(frame->GetOptionsBar());
    for (const QAction* top : frame->menuBar()->actions())
        window.Add(top->text(), true);
    window.ExpectEachHasOneOfItsOwn("main window");
}

TEST(Mnemonics, EveryDialogFieldHasAMnemonicOfItsOwn)
{
    text::TranslationTable table;
    const app::Settings settings;
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.push_back(std::make_unique<document::CColumnDlg>(nullptr));
    dialogs.push_back(std::make_unique<document::CFindDeleteDlg>(nullptr));
    dialogs.push_back(std::make_unique<document::CLreclDlg>(80, nullptr));
    dialogs.push_back(std::make_unique<document::CTranslateDlg>(table, nullptr));
    dialogs.push_back(std::make_unique<viewer::FindReplaceDialog>(QString(), QString(), nullptr));
    dialogs.push_back(std::make_unique<app::CChangeDirDlg>());
    for (const auto& dialog : dialogs)
        WindowMnemonics(dialog.get()).ExpectEachHasOneOfItsOwn(dialog->windowTitle().toStdString());

    const app::ConfigSheet sheet(settings);
    for (int page = 0; page < sheet.Pages()->count(); ++page) {
        WindowMnemonics(sheet.Pages()->widget(page))
            .ExpectEachHasOneOfItsOwn(sheet.Pages()->tabText(page).toStdString());
    }
}

// Tab goes from field to field as the dialog reads: left to right, then down.
TEST(Mnemonics, ColumnSearchReplaceTabsAsItReads)
{
    document::CColumnDlg dialog(nullptr);
    const auto box = [&dialog](const char* text) -> const QWidget* {
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text() == QLatin1String(text))
                return box;
        }
        return nullptr;
    };
    const std::vector<const QWidget*> expected{dialog.MatchField(), dialog.ColumnField(),
        box("Match &Case"), box("W&hole Word"), box("&Regular Expression"), dialog.StartField(),
        dialog.EndField(), dialog.ReplacementField()};
    std::vector<const QWidget*> order{dialog.MatchField()};
    for (const QWidget* widget = dialog.MatchField()->nextInFocusChain();
         order.size() < expected.size() && widget != dialog.MatchField();
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget);
    }
    EXPECT_EQ(order, expected);
}

} // namespace
