/*
 * Turns the result of a detached start into words for the user, where an empty text means success.
 * StartProgram passes that text on; StartProgramOrSay builds a warning box around it and returns
 * false once the user has closed the box.
 */
#include "ui/ProgramStart.h"

#include "platform/ProgramStart.h"
#include "ui/AppTitle.h"
#include "ui/TextCodec.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ui {
namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ui::ProgramStart", text);
}

// StartProgram takes an empty text for a start that worked, so each failure needs a case with
// words of its own here.
QString FailureText(const platform::StartResult& result)
{
    switch (result.failure) {
    case platform::StartFailure::None:
        break;
    case platform::StartFailure::NoProgram:
        return Tr("no program is named");
    case platform::StartFailure::NotOnPath:
        return Tr("no program of that name was found on the search path (PATH)");
    case platform::StartFailure::Missing:
        return Tr("the program does not exist");
    case platform::StartFailure::NotExecutable:
        return Tr("the file is not an executable program");
    case platform::StartFailure::Refused:
        return Tr("the system refused to start it (%1)")
            .arg(QString::fromLocal8Bit(result.reason.c_str()));
    }
    return {};
}

} // namespace

bool StartProgram(const std::vector<std::string>& words, QString& failure)
{
    failure = FailureText(platform::StartDetached(words));
    return failure.isEmpty();
}

bool StartProgramOrSay(QWidget* parent, const QString& what, const std::vector<std::string>& words,
    const QString& hint)
{
    QString failure;
    if (StartProgram(words, failure))
        return true;
    // An empty list is one of the failures that lead here, and front() needs an element.
    const QString program = words.empty() ? QString() : FromFileName(words.front());
    // One arg call fills all three places in a single pass, so a program named "a%3" keeps its
    // "%3".
    QString message = Tr("Cannot start %1 \"%2\": %3.").arg(what, program, failure);
    if (!hint.isEmpty())
        message += QLatin1Char('\n') + hint;
    QMessageBox::warning(parent, kAppTitle, message);
    return false;
}

} // namespace ui
