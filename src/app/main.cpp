#include "app/CommandLine.h"
#include "app/MainApp.h"
#include "app/shell/HelpWindow.h"

#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

#include <cstdio>

namespace {

// Where the help pages that F1 opens were found, from where this program lies.
void PrintHelpLocation(int& argc, char** argv)
{
    const QCoreApplication core(argc, argv);
    const QString index = app::HelpWindow::FindIndex(QCoreApplication::applicationDirPath());
    std::printf("Help pages: %s\n",
        index.isEmpty() ? "not found" : QFile::encodeName(index).constData());
}

// --help, --version and a refused command line are answered before the window's application
// exists, so that they need no display. Returns -1 when the window is to open.
int AnswerWithoutWindow(const app::CommandLine& commandLine, int& argc, char** argv)
{
    switch (commandLine.GetAction()) {
    case app::CommandLine::Action::Start:
        return -1;
    case app::CommandLine::Action::Help:
        std::fputs(app::CommandLine::Usage(), stdout);
        PrintHelpLocation(argc, argv);
        break;
    case app::CommandLine::Action::Version:
        std::printf("trawlix %s\n", trawlix::kVersion);
        break;
    case app::CommandLine::Action::Refuse:
        std::fprintf(stderr, "trawlix: %s\nTry 'trawlix --help' for more information.\n",
                     commandLine.Error().c_str());
        return app::CommandLine::kRefusedStatus;
    }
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
    const app::CommandLine commandLine(argc, argv);
    if (const int status = AnswerWithoutWindow(commandLine, argc, argv); status >= 0)
        return status;
    app::CMainApp app(argc, argv);
    if (app.HandOver(commandLine.Request()))
        return 0;
    app.setWindowIcon(ApplicationIcon());
    app.setDesktopFileName(QStringLiteral(TRAWLIX_APP_ID));
    if (!app.InitInstance(commandLine.Request()))
        return 1;
    return app.exec();
}
