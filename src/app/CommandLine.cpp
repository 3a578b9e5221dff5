/*
 * Turns the program's arguments into one action and a request holding the folder, the files and
 * the new-window choice. The constructor walks the arguments from left to right, passing those
 * with a leading dash to ReadOption and the rest to AddPath, until an option sets an action other
 * than Start. Qt's options are only recognised and stepped over here, so that their values aren't
 * taken for paths.
 */
#include "app/CommandLine.h"

#include "platform/Paths.h"

#include <QByteArray>

#include <filesystem>
#include <string_view>

namespace app {
namespace {

// The options of Qt that QApplication takes from the command line (and those of its X11
// platform), with whether each takes a value: the next argument or one after "=". Qt takes
// them with one dash or two.
struct QtOption {
    std::string_view name;
    bool takesValue;
};

// Names stand without dashes because ReadOption strips them before the lookup. A wrong takesValue
// shifts the reading: a value would be opened as a file, or a file swallowed as a value.
constexpr QtOption kQtOptions[] = {
    {"style", true}, {"stylesheet", true}, {"platform", true}, {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true}, {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true}, {"session", true}, {"display", true}, {"geometry", true},
    {"name", true}, {"title", true}, {"visual", true}, {"qmljsdebugger", true},
    {"widgetcount", false}, {"reverse", false}, {"nograb", false}, {"dograb", false},
    {"sync", false},
};

const QtOption* FindQtOption(std::string_view name)
{
    for (const QtOption& option : kQtOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

bool IsFolder(const std::string& path)
{
    // With an error code the test doesn't throw: a path that is missing or can't be examined
    // counts as no folder, and AddPath lists it as a file.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

constexpr char kUsage[] =
    "Usage: trawlix [OPTION]... [FILE | DIR]...\n"
    "Opens the Trawlix window: find text in many files and view or rework what is found.\n"
    "Each FILE opens in the viewer: the last one named is shown, the others go into the file\n"
    "history (Display Previous File goes back through them). A DIR becomes the current\n"
    "directory, listed in the directory pane and put in \"Paths:\"; nothing is opened for it.\n"
    "A FILE may also be given as a file:// URI.\n"
    "When Trawlix already runs on this display, the files and the folder go to its window and\n"
    "this command ends.\n"
    "\n"
    "  -h, --help        show this help and end\n"
    "      --version     show the version and end\n"
    "      --new-window  open a window of its own, even when Trawlix already runs\n"
    "      --            the arguments after it are files or folders, even when they begin\n"
    "                    with -\n"
    "\n"
    "Qt's own options (such as -style NAME, -platform NAME, -display DISPLAY) are taken too.\n"
    "An unknown option is an error (exit status 2).\n"
    "Settings: $XDG_CONFIG_HOME/Morvane/Trawlix32.ini. See trawlix(1) and trawlix-cli(1).\n";

// A file:// URI names its local file (the desktop's recent files start the program with one).
std::string LocalPath(const std::string& argument)
{
    constexpr std::string_view kFileScheme = "file://";
    if (!argument.starts_with(kFileScheme))
        return argument;
    std::string_view rest = std::string_view(argument).substr(kFileScheme.size());
    if (rest.starts_with("localhost/"))
        rest.remove_prefix(std::string_view("localhost").size());
    if (!rest.starts_with('/'))
        return argument; // another host's file: no local path
    const QByteArray decoded = QByteArray::fromPercentEncoding(QByteArray(rest.data(),
        static_cast<qsizetype>(rest.size())));
    return decoded.toStdString();
}

} // namespace

CommandLine::CommandLine(int argc, const char* const* argv)
{
    bool options = true;
    // The first deciding option wins: "--help --bad" gives help, since "--bad" is never read.
    for (int i = 1; i < argc && m_action == Action::Start; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" is dropped; a second one is a path. A lone "-" goes to ReadOption,
        // which refuses it.
        if (options && argument == "--")
            options = false;
        else if (options && argument.starts_with('-'))
            ReadOption(argc, argv, i);
        else if (!argument.empty())
            AddPath(std::string(argument));
    }
}

void CommandLine::ReadOption(int argc, const char* const* argv, int& index)
{
    const std::string_view argument = argv[index];
    if (argument == "-h" || argument == "--help") {
        m_action = Action::Help;
        return;
    }
    if (argument == "--version") {
        m_action = Action::Version;
        return;
    }
    if (argument == "--new-window") {
        m_request.newWindow = true;
        return;
    }
    // For "--style=fusion" the name is first "style=fusion", with "=" at 5, then "style". Without
    // "=", the npos length keeps the whole name.
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool hasValue = equals != std::string_view::npos;
    name = name.substr(0, equals);
    const QtOption* qt = FindQtOption(name);
    // A value given to an option that takes none, as in "-sync=1", is refused too.
    if (qt == nullptr || (hasValue && !qt->takesValue)) {
        Refuse("unknown option '" + std::string(argument) + "'");
        return;
    }
    if (!qt->takesValue || hasValue)
        return;
    if (index + 1 >= argc) {
        Refuse("the option '" + std::string(argument) + "' needs a value");
        return;
    }
    // Moves the constructor's own loop counter onto the value, whatever it looks like, even "--";
    // the loop's increment then passes it.
    ++index;
}

void CommandLine::AddPath(const std::string& argument)
{
    std::string path = platform::FullPath(LocalPath(argument));
    // The last folder named replaces earlier ones, while files keep their order.
    if (IsFolder(path))
        m_request.directory = std::move(path);
    else
        m_request.files.push_back(std::move(path));
}

void CommandLine::Refuse(std::string error)
{
    m_action = Action::Refuse;
    m_error = std::move(error);
}

const char* CommandLine::Usage()
{
    return kUsage;
}

} // namespace app
