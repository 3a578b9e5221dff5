/*
 * Launches a detached program from a list of words and explains any failure in words. StartProgram
 * resolves the first word to a path, passes the rest as arguments and leaves a reason in `failure`
 * when it returns false. StartProgramOrSay wraps it and builds its message box from that reason.
 */
#include "ui/ProgramStart.h"

#include "ui/AppTitle.h"
#include "ui/TextCodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace ui {
namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ui::ProgramStart", text);
}

// The program's path, or empty with the reason in `failure`.
QString FindProgram(const QString& program, QString& failure)
{
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            failure = Tr("no program of that name was found on the search path (PATH)");
        return found;
    }
    // A name with a slash skips the PATH search; a relative one is checked against the current
    // directory.
    const QFileInfo info(program);
    if (!info.exists())
        failure = Tr("the program does not exist");
    else if (!info.isFile() || !info.isExecutable())
        failure = Tr("the file is not an executable program");
    return failure.isEmpty() ? program : QString();
}

} // namespace

bool StartProgram(const std::vector<std::string>& words, QString& failure)
{
    // FindProgram judges success by `failure` being empty, so a reason left from an earlier call
    // would make a good path fail.
    failure.clear();
    if (words.empty() || words.front().empty()) {
        failure = Tr("no program is named");
        return false;
    }
    const QString program = FindProgram(FromFileName(words.front()), failure);
    if (program.isEmpty())
        return false;
    QStringList arguments;
    for (auto word = words.begin() + 1; word != words.end(); ++word)
        arguments.push_back(FromFileName(*word));
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The program reads end of file at once instead of sharing this process's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    failure = process.errorString();
    if (failure.isEmpty())
        failure = Tr("the system refused to start it");
    return false;
}

bool StartProgramOrSay(QWidget* parent, const QString& what, const std::vector<std::string>& words,
    const QString& hint)
{
    QString failure;
    if (StartProgram(words, failure))
        return true;
    // StartProgram also fails for an empty list, where front() would be undefined.
    const QString program = words.empty() ? QString() : FromFileName(words.front());
    // One arg call fills all three places in a single pass, so a "%1" inside a program's name is
    // not replaced.
    QString message = Tr("Cannot start %1 \"%2\": %3.").arg(what, program, failure);
    if (!hint.isEmpty())
        message += QLatin1Char('\n') + hint;
    QMessageBox::warning(parent, kAppTitle, message);
    return false;
}

} // namespace ui
