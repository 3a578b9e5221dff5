// One program per user and display: the request a later start hands over, and the program
// itself under Xvfb, a second start's file going to the first window unless --new-window.
#include "app/SingleInstance.h"

#include "guisupport/ModalAnswer.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using app::SingleInstance;

TEST(SingleInstance, ARequestTravelsWholeAndOnlyARequestIsTaken)
{
    app::StartRequest request;
    request.files = {"/a b/x.txt", std::string("/bytes\xff\0.txt", 13), ""};
    request.directory = "/srv/";
    request.activationToken = "token-1";
    const QByteArray message = SingleInstance::Encode(request);
    EXPECT_EQ(SingleInstance::Decode(message), request);
    EXPECT_EQ(SingleInstance::Decode(SingleInstance::Encode({})), app::StartRequest{});

    QByteArray badMagic = message;
    badMagic[5] = 'x';
    QByteArray hugeCount = message; // the file count after the length, magic and version
    hugeCount.replace(9, 4, QByteArray("\x7f\xff\xff\xff", 4));
    for (const QByteArray& bytes : {message.left(message.size() - 1), message + 'x', badMagic,
             hugeCount, QByteArray(), QByteArray("GET / HTTP/1.0\r\n\r\n")})
        EXPECT_EQ(SingleInstance::Decode(bytes), std::nullopt) << bytes.toHex().toStdString();
}

// The program on a display of its own, with its own runtime, settings and data folders.
class SingleInstanceOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()
            || QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        std::filesystem::create_directory(dir.Join("run"));
        std::filesystem::permissions(dir.Join("run"), std::filesystem::perms::owner_all);
        // -noreset: a server resets when its last client leaves, and refuses connections meanwhile;
        // the program could start in such a moment (after the probe below, or between starts).
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                              "1280x800x24"});
        ASSERT_TRUE(guisupport::WaitFor([&] { return m_xvfb.canReadLine(); }, 30000));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("DISPLAY", ':' + QString::fromLatin1(m_xvfb.readLine().trimmed()));
        m_environment.insert("QT_QPA_PLATFORM", "xcb");
        m_environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.Join("run")));
        m_environment.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Join("config")));
        m_environment.insert("XDG_DATA_HOME", QString::fromStdString(dir.Join("data")));
        m_environment.remove("WAYLAND_DISPLAY");
        ASSERT_TRUE(guisupport::WaitFor([&] { return DisplayAnswers(); }, 30000))
            << "the display does not answer";
    }
    void TearDown() override
    {
        for (const auto& program : m_started) {
            program->kill();
            program->waitForFinished();
        }
        // Ended as a server expects, so that it takes its socket and lock away with it.
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(10000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished();
        }
    }

    // The server that said its number is the one that answers on it.
    bool DisplayAnswers()
    {
        QProcess probe;
        probe.setProcessEnvironment(m_environment);
        probe.start("xdotool", {"getdisplaygeometry"});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0;
    }

    QProcess& Start(const QStringList& arguments)
    {
        m_started.push_back(std::make_unique<QProcess>());
        QProcess& program = *m_started.back();
        program.setProcessEnvironment(m_environment);
        program.start(TRAWLIX_PATH, arguments);
        return program;
    }

    // The captions of the program's main windows on the display.
    QStringList Captions()
    {
        QProcess search;
        search.setProcessEnvironment(m_environment);
        search.start("xdotool", {"search", "--name", " - Trawlix$", "getwindowname", "%@"});
        search.waitForFinished();
        QStringList captions = QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        captions.sort();
        return captions;
    }

    // Long enough for a program to start on a CI machine busy with other tests.
    bool WaitForCaptions(const QStringList& expected)
    {
        return guisupport::WaitFor([&] { return Captions() == expected; }, 60000);
    }

    QString File(const char* name, const char* text) { return QString::fromStdString(dir.Write(name, text)); }

    testsupport::TempDir dir;
    QProcess m_xvfb;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_started;
};

TEST_F(SingleInstanceOnXvfb, ASecondStartHandsItsFileToTheWindowUnlessItAsksForItsOwn)
{
    const QString a = File("a.txt", "a\n");
    const QString b = File("b.txt", "b\n");
    const QString c = File("c.txt", "c\n");
    QProcess& first = Start({a});
    ASSERT_TRUE(WaitForCaptions({a + " - Trawlix"}))
        << Captions().join('|').toStdString() << " / the first start: " << first.state() << ' '
        << first.readAllStandardError().toStdString();

    QProcess& second = Start({b});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitForCaptions({b + " - Trawlix"})) << Captions().join('|').toStdString();

    QProcess& own = Start({"--new-window", c});
    EXPECT_TRUE(WaitForCaptions({b + " - Trawlix", c + " - Trawlix"}))
        << Captions().join('|').toStdString();
    EXPECT_EQ(own.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
