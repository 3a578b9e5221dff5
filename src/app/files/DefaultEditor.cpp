#include "app/files/DefaultEditor.h"

#include "platform/CommandWords.h"
#include "ui/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <string_view>

namespace app {
namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("app::DefaultEditor", text);
}

// An editor this program knows: how it is told the file and the line, and whether it needs a
// terminal window.
struct KnownEditor {
    std::string_view program;
    std::string_view fileAndLine;
    bool inTerminal;
};

constexpr KnownEditor kTerminalEditors[] = {
    {"vi", "+%l %f", true}, {"vim", "+%l %f", true}, {"nvim", "+%l %f", true},
    {"nvi", "+%l %f", true}, {"elvis", "+%l %f", true}, {"ex", "+%l %f", true},
    {"nano", "+%l %f", true}, {"pico", "+%l %f", true}, {"joe", "+%l %f", true},
    {"jmacs", "+%l %f", true}, {"jstar", "+%l %f", true}, {"mg", "+%l %f", true},
    {"zile", "+%l %f", true}, {"ne", "+%l %f", true}, {"kak", "+%l %f", true},
    {"vis", "+%l %f", true}, {"hx", "%f:%l", true}, {"helix", "%f:%l", true},
    {"micro", "%f", true}, {"mcedit", "%f", true}, {"jed", "%f", true}, {"ed", "%f", true},
};

// The common window editors, in the order they are looked for.
constexpr KnownEditor kWindowEditors[] = {
    {"gnome-text-editor", "%f", false}, {"gedit", "+%l %f", false},
    {"kate", "--line %l %f", false}, {"kwrite", "--line %l %f", false},
    {"mousepad", "%f", false}, {"pluma", "+%l %f", false}, {"xed", "+%l %f", false},
    {"featherpad", "%f", false}, {"geany", "+%l %f", false}, {"leafpad", "--jump=%l %f", false},
    {"gvim", "+%l %f", false}, {"emacs", "+%l %f", false}, {"code", "-g %f:%l", false},
    {"subl", "%f:%l", false},
};

// Terminals, each with the words before the command it runs.
const std::vector<std::vector<std::string>> kTerminals = {
    {"x-terminal-emulator", "-e"}, {"xdg-terminal-exec"}, {"gnome-terminal", "--"},
    {"konsole", "-e"}, {"xfce4-terminal", "-x"}, {"mate-terminal", "-x"},
    {"lxterminal", "-e"}, {"xterm", "-e"},
};

constexpr int kXdgMimeTimeoutMs = 3000;

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const KnownEditor* FindKnown(const std::string& program)
{
    const std::string name = BaseName(program);
    for (const KnownEditor& known : kWindowEditors)
        if (known.program == name)
            return &known;
    for (const KnownEditor& known : kTerminalEditors)
        if (known.program == name)
            return &known;
    return nullptr;
}

bool IsTrawlix(const std::string& program)
{
    return BaseName(program) == "trawlix";
}

// Also through a wrapper such as "env VAR=value trawlix %F".
bool StartsTrawlix(const std::vector<std::string>& words)
{
    return std::any_of(words.begin(), words.end(), IsTrawlix);
}

// Emacs has a window of its own unless told to stay in the terminal.
bool NeedsTerminal(const std::vector<std::string>& words, const KnownEditor* known)
{
    if (known == nullptr)
        return true; // $EDITOR names a terminal editor unless it is one known to have a window
    if (known->program == "emacs")
        for (const std::string& word : words)
            if (word == "-nw" || word == "--no-window-system" || word == "-t" || word == "--tty")
                return true;
    return known->inTerminal;
}

// A word as an editor command holds it: a percent sign doubled, in single quotes when it holds
// what would split or quote it.
std::string TemplateWord(std::string_view word, bool keepPlaceholders = false)
{
    std::string escaped;
    for (const char c : word)
        escaped += (c == '%' && !keepPlaceholders) ? std::string("%%") : std::string(1, c);
    if (!escaped.empty() && escaped.find_first_of(" \t\n'\"\\$`") == std::string::npos)
        return escaped;
    std::string quoted = "'";
    for (const char c : escaped)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string JoinTemplate(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty())
            joined += ' ';
        joined += TemplateWord(word);
    }
    return joined;
}

std::string WithArguments(std::string command, std::string_view arguments)
{
    return command + ' ' + std::string(arguments);
}

// A command in the terminal window's words, or empty when there is no terminal.
std::string InTerminal(const DefaultEditor::Desktop& desktop, const std::string& command)
{
    return desktop.terminal.empty() ? std::string()
                                    : JoinTemplate(desktop.terminal) + ' ' + command;
}

std::string FromVariable(const DefaultEditor::Desktop& desktop, const std::string& value)
{
    const platform::CommandWords split = platform::SplitCommandLine(value);
    if (!split.error.empty() || split.words.empty() || IsTrawlix(split.words.front()))
        return {};
    const KnownEditor* known = FindKnown(split.words.front());
    const std::string command =
        WithArguments(JoinTemplate(split.words), known ? known->fileAndLine : "%f");
    return NeedsTerminal(split.words, known) ? InTerminal(desktop, command) : command;
}

std::string FromHandler(const DefaultEditor::Desktop& desktop,
                        const DefaultEditor::Desktop::Handler& handler)
{
    return handler.inTerminal ? InTerminal(desktop, handler.command) : handler.command;
}

bool IsFileCode(char code)
{
    return code == 'f' || code == 'F' || code == 'u' || code == 'U';
}

// A word of a desktop entry's Exec value as an editor command's word: the file's field codes
// (%f %F %u %U) become %f, the others (%i %c %k and the old ones) go, "%%" stays.
std::string WordOfExec(std::string_view word)
{
    std::string converted;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            converted += word[i];
        } else if (i + 1 == word.size() || word[i + 1] == '%') {
            converted += "%%";
            ++i;
        } else if (IsFileCode(word[++i])) {
            converted += "%f";
        }
    }
    return converted;
}

// A desktop entry's Exec value as an editor command. An editor known by name, started with
// nothing but the file, is told the line too.
std::string CommandOfExec(const std::string& exec)
{
    const platform::CommandWords split = platform::SplitCommandLine(exec);
    if (!split.error.empty() || split.words.empty())
        return {};
    const std::vector<std::string>& words = split.words;
    if (const KnownEditor* known = FindKnown(words.front());
        known && words.size() == 2 && words[1].size() == 2 && words[1][0] == '%'
        && IsFileCode(words[1][1]))
        return WithArguments(TemplateWord(words.front()), known->fileAndLine);
    std::string command;
    for (const std::string& word : words) {
        const std::string converted = WordOfExec(word);
        if (converted.empty() && !word.empty())
            continue; // a field code that stands for nothing here
        if (!command.empty())
            command += ' ';
        command += TemplateWord(converted, true);
    }
    return command;
}

// A desktop entry's string value: \s \n \t \r \\ stand for their characters.
std::string Unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        default: text += next; break;
        }
    }
    return text;
}

// The Exec (as it stands, in `command`) and Terminal keys of a desktop entry's [Desktop Entry]
// group.
std::optional<DefaultEditor::Desktop::Handler> ReadDesktopEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DefaultEditor::Desktop::Handler handler;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Exec="))
            handler.command = Unescaped(line.mid(5).toStdString());
        else if (inEntry && line.startsWith("Terminal="))
            handler.inTerminal = line.mid(9).trimmed() == "true";
    }
    if (handler.command.empty())
        return std::nullopt;
    return handler;
}

// The desktop file id that xdg-mime names for the type; empty when there is none (or no
// xdg-mime).
QString HandlerId(const QString& mimeType)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return {};
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    query.closeWriteChannel();
    if (!query.waitForFinished(kXdgMimeTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().section(u';', 0, 0);
}

bool IsOwnId(const QString& id)
{
    const QString own = QGuiApplication::desktopFileName();
    return !own.isEmpty() && id == own + QStringLiteral(".desktop");
}

std::optional<DefaultEditor::Desktop::Handler> Handler(const QString& mimeType)
{
    const QString id = HandlerId(mimeType);
    if (id.isEmpty() || IsOwnId(id))
        return std::nullopt;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (path.isEmpty())
        return std::nullopt;
    std::optional<DefaultEditor::Desktop::Handler> handler = ReadDesktopEntry(path);
    if (!handler)
        return std::nullopt;
    const platform::CommandWords words = platform::SplitCommandLine(handler->command);
    if (words.words.empty() || StartsTrawlix(words.words))
        return std::nullopt;
    handler->command = CommandOfExec(handler->command);
    if (handler->command.empty())
        return std::nullopt;
    return handler;
}

bool Installed(const std::string& program)
{
    return !QStandardPaths::findExecutable(ui::FromFileName(program)).isEmpty();
}

std::vector<std::string> FindTerminal()
{
    const std::string chosen = qgetenv("TERMINAL").toStdString();
    if (const platform::CommandWords words = platform::SplitCommandLine(chosen);
        words.error.empty() && !words.words.empty() && Installed(words.words.front())) {
        std::vector<std::string> terminal = words.words;
        terminal.push_back("-e");
        return terminal;
    }
    for (const std::vector<std::string>& terminal : kTerminals)
        if (Installed(terminal.front()))
            return terminal;
    return {};
}

} // namespace

DefaultEditor::Choice DefaultEditor::Choose(const Desktop& desktop)
{
    if (std::string command = FromVariable(desktop, desktop.visual); !command.empty())
        return {command, QStringLiteral("$VISUAL")};
    if (std::string command = FromVariable(desktop, desktop.editor); !command.empty())
        return {command, QStringLiteral("$EDITOR")};
    for (const Desktop::Handler& handler : desktop.handlers)
        if (std::string command = FromHandler(desktop, handler); !command.empty())
            return {command, Tr("the desktop's editor for the file's type")};
    for (const KnownEditor& known : kWindowEditors)
        if (desktop.installed && desktop.installed(std::string(known.program)))
            return {WithArguments(std::string(known.program), known.fileAndLine),
                Tr("an installed editor")};
    return {};
}

// Trawlix shows every file as text, so the handler of text files serves any file whose own
// type has none.
DefaultEditor::Desktop DefaultEditor::Look(const QString& mimeType)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    QStringList types{mimeType};
    types += type.allAncestors();
    if (!types.contains(QStringLiteral("text/plain")))
        types.append(QStringLiteral("text/plain"));
    Desktop desktop;
    desktop.visual = qgetenv("VISUAL").toStdString();
    desktop.editor = qgetenv("EDITOR").toStdString();
    desktop.terminal = FindTerminal();
    desktop.installed = &Installed;
    for (const QString& each : types)
        if (std::optional<Desktop::Handler> handler = Handler(each))
            desktop.handlers.push_back(std::move(*handler));
    return desktop;
}

DefaultEditor::Choice DefaultEditor::ForFile(const std::string& path)
{
    return Choose(Look(QMimeDatabase().mimeTypeForFile(ui::FromFileName(path)).name()));
}

DefaultEditor::Choice DefaultEditor::ForText()
{
    return Choose(Look(QStringLiteral("text/plain")));
}

} // namespace app
