#include "app/shell/HelpWindow.h"
#include "app/MainApp.h"

#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Usage: trawlix [FILE]\n"
    "       trawlix --help | --version\n"
    "Opens the Trawlix window: find text in many files and view or rework what is found.\n"
    "FILE is shown in the viewer; all arguments are joined by single spaces into that one\n"
    "path, so a path with spaces needs no quotes. Arguments that begin with - open nothing.\n"
    "\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n"
    "\n"
    "Qt's own options (such as -style NAME, -platform NAME, -display DISPLAY) are taken too.\n"
    "Settings: $XDG_CONFIG_HOME/Morvane/Trawlix32.ini. See trawlix(1) and trawlix-cli(1).\n";

// Where the help pages that F1 opens were found, from where this program lies.
void PrintHelpLocation(int& argc, char** argv)
{
    const QCoreApplication core(argc, argv);
    const QString index = app::HelpWindow::FindIndex(QCoreApplication::applicationDirPath());
    std::printf("Help pages: %s\n",
        index.isEmpty() ? "not found" : QFile::encodeName(index).constData());
}

// --help and --version, answered before the window's application exists, so that they need no
// display. Returns -1 when the arguments are for the window.
int AnswerInfoOption(int& argc, char** argv)
{
    if (argc != 2)
        return -1;
    if (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        PrintHelpLocation(argc, argv);
    } else if (std::strcmp(argv[1], "--version") == 0)
        std::printf("trawlix %s\n", trawlix::kVersion);
    else
        return -1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The icon theme's icon of the program where it has one, else the one built in, in every size
// that the installed icon comes in.
QIcon ApplicationIcon()
{
    QIcon own;
    const QString name = QStringLiteral("/" TRAWLIX_APP_ID ".png");
    for (const QFileInfo& size : QDir(QStringLiteral(":/icons/app")).entryInfoList(QDir::Dirs))
        own.addFile(size.filePath() + name);
    return QIcon::fromTheme(QStringLiteral(TRAWLIX_APP_ID), own);
}

} // namespace

int main(int argc, char** argv)
{
    if (const int status = AnswerInfoOption(argc, argv); status >= 0)
        return status;
    app::CMainApp app(argc, argv);
    app.setWindowIcon(ApplicationIcon());
    app.setDesktopFileName(QStringLiteral(TRAWLIX_APP_ID));
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
