#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace app {

// The editor that Open in Editor starts while the "EditorCommand" setting is empty: never
// Trawlix itself, which the desktop may well name as the handler of text files. The first of
//  1. $VISUAL, then $EDITOR: a terminal editor (vi, nano ... or any program not known as a
//     window editor) runs in a terminal window, an editor with a window of its own as it is;
//  2. the desktop's handler for the file's type (or the nearest type it is a kind of), as its
//     desktop entry starts it, unless that is Trawlix;
//  3. the first of the common window editors (gedit, kate, mousepad ...) that is installed.
// A choice is an editor command as the setting holds one (%f the file, %l the line).
class DefaultEditor {
public:
    // What the choice is made from; Look() fills it from the running desktop.
    struct Desktop {
        std::string visual; // $VISUAL and $EDITOR as they stand
        std::string editor;
        // The words that run a command in a terminal window, the command's words following;
        // empty when no terminal was found.
        std::vector<std::string> terminal;
        // The desktop's handlers for the file's type and then for the types it is a kind of
        // (text files last), each as the editor command its desktop entry's Exec line makes
        // and whether it runs in a terminal; Trawlix's own are left out.
        struct Handler {
            std::string command;
            bool inTerminal = false;
        };
        std::vector<Handler> handlers;
        // Whether a program of that name is on the search path.
        std::function<bool(const std::string& program)> installed;
    };

    struct Choice {
        std::string command; // empty: no editor was found
        QString source;      // where it comes from: "$EDITOR", "the desktop's handler" ...
    };

    static Choice Choose(const Desktop& desktop);

    // The running desktop for a file of the MIME type: the environment, the search path, a
    // terminal, and the handlers that xdg-mime names, read from their desktop entries.
    static Desktop Look(const QString& mimeType);

    // The default editor for the file (its type from its name and contents).
    static Choice ForFile(const std::string& path);
    // The default editor for text files, as the Display page shows it.
    static Choice ForText();
};

} // namespace app
