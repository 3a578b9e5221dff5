// Entry point of gui_tests: one QApplication for every test, on Qt's offscreen platform unless
// the caller chose another, with the settings store and the recently used files in a temporary
// folder of its own so that no test reads or writes the user's.
#include "guisupport/ModalAnswer.h"
#include "ui/AppTitle.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DropAnswersAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { guisupport::DropWaitingAnswers(); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    if (!config.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // The desktop's list of recent files goes there too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(config.path()));
    QTemporaryDir runtime; // made 0700, as Qt wants a runtime folder
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvane"));
    QCoreApplication::setApplicationName(ui::kAppTitle);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DropAnswersAfterEachTest);
    return RUN_ALL_TESTS();
}
