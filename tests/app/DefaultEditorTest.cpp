// The default editor of Open in Editor: chosen from $VISUAL and $EDITOR, the desktop's handler
// and the common editors, never Trawlix.
#include "app/files/DefaultEditor.h"

#include "guisupport/ScopedVariable.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

using Desktop = app::DefaultEditor::Desktop;

// Everything the choice depends on is handed over in a Desktop, so the cases run without the real
// environment. The order is $VISUAL, $EDITOR, the handlers, then the common editors; an entry that
// is Trawlix, or that needs a terminal when there is none, is passed over for the next.
TEST(DefaultEditor, ChoosesTheFirstThatIsThereAndNeverTrawlix)
{
    // The words put in front of an editor that needs a terminal; an empty list means that there is
    // none.
    const std::vector<std::string> xterm{"xterm", "-e"};
    const Desktop::Handler gedit{"gedit +%l %f", false};
    // The second member says that the handler needs a terminal, so the command gets xterm -e in
    // front or the handler is skipped.
    const Desktop::Handler vimEntry{"vim +%l %f", true};
    struct Case {
        const char* name;
        std::string visual;
        std::string editor;
        std::vector<std::string> terminal;
        std::vector<Desktop::Handler> handlers;
        std::set<std::string> installed;
        std::string command;
    };
    // The line number is passed in the form each program knows: +%l for vim, -g %f:%l for code,
    // and nothing but %f for the unknown myed. In the quoting case the program's path holds a
    // blank and an apostrophe, so it is set in single quotes with the apostrophe written as '\'',
    // and the percent sign of -x% is doubled so that it is not read as the start of a placeholder.
    const Case cases[] = {
        {"a terminal editor runs in a terminal", "vim", "nano", xterm, {gedit}, {},
            "xterm -e vim +%l %f"},
        {"$EDITOR after an empty $VISUAL, its words kept", "", "nano -w", xterm, {}, {},
            "xterm -e nano -w +%l %f"},
        {"an unknown program is a terminal editor", "", "myed", xterm, {}, {},
            "xterm -e myed %f"},
        {"a window editor runs as it is", "code --wait", "vim", {}, {}, {},
            "code --wait -g %f:%l"},
        {"emacs told to stay in the terminal", "", "emacs -nw", xterm, {}, {},
            "xterm -e emacs -nw +%l %f"},
        {"no terminal: the desktop's handler", "vim", "", {}, {gedit}, {}, "gedit +%l %f"},
        {"Trawlix in $EDITOR is passed over", "", "/usr/bin/trawlix", xterm, {gedit}, {},
            "gedit +%l %f"},
        {"a handler that needs a terminal", "", "", xterm, {vimEntry, gedit}, {},
            "xterm -e vim +%l %f"},
        {"a terminal handler without a terminal", "", "", {}, {vimEntry, gedit}, {},
            "gedit +%l %f"},
        {"the first common editor installed", "", "", xterm, {}, {"mousepad", "kate"},
            "kate --line %l %f"},
        {"spaces, quotes and percent signs stay the program's own", "", "\"/opt/my ed/it's\" -x%",
            xterm, {}, {}, "xterm -e '/opt/my ed/it'\\''s' -x%% %f"},
        {"nothing at all", "", "", {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The set is only asked whether it holds a program, so its sorting has no part in the
        // choice: with mousepad and kate both there, kate comes from the chooser's own order.
        Desktop desktop{c.visual, c.editor, c.terminal, c.handlers,
            [&c](const std::string& program) { return c.installed.contains(program); }};
        EXPECT_EQ(app::DefaultEditor::Choose(desktop).command, c.command);
    }
}

// xdg-mime names Trawlix for C source (through a wrapper) and an editor of its own for text.
TEST(DefaultEditor, TakesTheDesktopsHandlerFromItsEntryLeavingTrawlixOut)
{
    const testsupport::TempDir dir;
    const std::string xdgMime = dir.Write("bin/xdg-mime",
        "#!/bin/sh\ncase \"$3\" in\n"
        "text/x-csrc) echo own-trawlix.desktop ;;\n"
        "text/plain) echo test-editor.desktop ;;\n"
        "esac\n");
    // Replaces the file's permissions as a whole. A script needs both: execution to be started,
    // reading so that the shell can take in its lines.
    QFile(QString::fromStdString(xdgMime)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    dir.Write("share/applications/own-trawlix.desktop",
        "[Desktop Entry]\nType=Application\nExec=env QT_SCALE_FACTOR=2 /usr/bin/trawlix %F\n");
    dir.Write("share/applications/test-editor.desktop",
        "[Desktop Entry]\nType=Application\nName=Test\n"
        "Exec=\"/opt/test editor/ted\" \"--new\\swindow\" %U %i\nTerminal=false\n"
        "[Desktop Action other]\nExec=ted --other\n");
    // The folder goes in front of the old PATH, so this xdg-mime is found before a real one while
    // other programs stay within reach. Both variables must stay set until Look has returned.
    const guisupport::ScopedVariable path("PATH", QByteArray::fromStdString(dir.Join("bin")) + ':' + qgetenv("PATH"));
    const guisupport::ScopedVariable data("XDG_DATA_HOME", QByteArray::fromStdString(dir.Join("share")));
    const Desktop desktop = app::DefaultEditor::Look(QStringLiteral("text/x-csrc"));
    ASSERT_EQ(desktop.handlers.size(), 1u);
    // In the entry \s stands for a blank, so the second word becomes "--new window" and needs
    // quotes again. %U turns into %f, %i drops out, and the Exec line of the later action group is
    // not used.
    EXPECT_EQ(desktop.handlers[0].command, "'/opt/test editor/ted' '--new window' %f");
    EXPECT_FALSE(desktop.handlers[0].inTerminal);
}

} // namespace
