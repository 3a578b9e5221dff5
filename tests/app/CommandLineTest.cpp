// The program's command line: what it opens, its options, what it refuses; and a start's files
// and folder reaching the window.
#include "FrameFixture.h"

#include "app/CommandLine.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StatWnd.h"
#include "platform/Paths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QComboBox>

namespace {

using Action = app::CommandLine::Action;

// Builds the argument array as main would get it, with the program's name at index 0, so a test
// lists only what follows it. The pointers lead into args, which ends with this call, so the
// returned object has to own whatever it answers later.
app::CommandLine Parse(std::vector<std::string> args)
{
    // Has to come before the loop: inserting moves the strings, and a c_str() taken earlier could
    // be left dangling.
    args.insert(args.begin(), "trawlix");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // The array has no closing null pointer, as main's would have; the constructor must go by the
    // count.
    return app::CommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, NamesFilesAFolderAndOptions)
{
    const testsupport::TempDir dir;
    const std::string a = dir.Write("a.txt", "a\n");
    const std::string b = dir.Write("b c.txt", "b\n");
    // The file written into it makes sub a folder on disk, which the folder cases need to tell it
    // from a file.
    const std::string folder = dir.Join("sub");
    dir.Write("sub/x", "");
    // A relative name is expected behind the current directory. The test never creates notes.txt
    // there, so a name is taken as a file without having to exist.
    const std::string here = platform::CurrentDirectory() + "/";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Action action;
        std::vector<std::string> files;
        std::string directory;
        std::string error;
        // Preset to false, so only the case that asks for a new window has to name it.
        bool newWindow = false;
    };
    // In the URI case %20 becomes a space and %E9 the single byte 0xE9, which is not valid UTF-8
    // and must come through unchanged. In the literal "\xe9.txt" the dot ends the hex escape.
    // After "--" even "--help" is a file name, while before it "--help" outweighs both a file and
    // an unknown option.
    const Case cases[] = {
        {"nothing", {}, Action::Start, {}, {}, {}},
        {"several files in order, a name with a space whole", {b, a}, Action::Start, {b, a}, {},
            {}},
        {"a relative name is made full", {"notes.txt"}, Action::Start, {here + "notes.txt"}, {},
            {}},
        {"a folder opens nothing", {folder}, Action::Start, {}, folder, {}},
        {"a file URI names its file", {"file:///tmp/my%20notes%E9.txt"}, Action::Start,
            {"/tmp/my notes\xe9.txt"}, {}, {}},
        {"of two folders the last, with files", {dir.Path(), a, folder}, Action::Start, {a},
            folder, {}},
        {"after -- a name may begin with -", {"--", "-dash.txt", "--help"}, Action::Start,
            {here + "-dash.txt", here + "--help"}, {}, {}},
        {"a new window", {"--new-window", a}, Action::Start, {a}, {}, {}, true},
        {"help wins", {a, "--help", "--bogus"}, Action::Help, {}, {}, {}},
        {"-h", {"-h"}, Action::Help, {}, {}, {}},
        {"version", {"--version"}, Action::Version, {}, {}, {}},
        {"Qt's options and their values are passed over",
            {"-style", "fusion", "--platform=offscreen", "-reverse", "--display", ":1", a},
            Action::Start, {a}, {}, {}},
        {"an unknown option", {"--bogus", a}, Action::Refuse, {}, {}, "unknown option '--bogus'"},
        {"a lone dash", {"-"}, Action::Refuse, {}, {}, "unknown option '-'"},
        {"a Qt flag given a value", {"-reverse=1"}, Action::Refuse, {}, {},
            "unknown option '-reverse=1'"},
        {"a Qt option without its value", {a, "-style"}, Action::Refuse, {}, {},
            "the option '-style' needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::CommandLine line = Parse(c.args);
        EXPECT_EQ(line.GetAction(), c.action);
        EXPECT_EQ(line.Error(), c.error);
        // The request counts only for a start. "help wins" names file a before --help, and what
        // then stands in the request is left open.
        if (c.action != Action::Start)
            continue;
        EXPECT_EQ(line.Request().files, c.files);
        EXPECT_EQ(line.Request().directory, c.directory);
        EXPECT_EQ(line.Request().newWindow, c.newWindow);
    }
}

// Answered before any window exists, so without a display too.
TEST(CommandLine, TheProgramRefusesAnUnknownOptionWithStatusTwo)
{
    // Runs the built program itself, so the exit status and the split between the two output
    // streams are checked, which the parsing cases above cannot show.
    const testsupport::CommandResult refused = testsupport::RunCommand(TRAWLIX_PATH, {"--bogus", "a.txt"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    // The refusal is compared whole; of the help below only the usage line is looked for, so
    // options can be added to it without touching this test.
    EXPECT_EQ(refused.err,
        "trawlix: unknown option '--bogus'\nTry 'trawlix --help' for more information.\n");
    const testsupport::CommandResult help = testsupport::RunCommand(TRAWLIX_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: trawlix [OPTION]... [FILE | DIR]..."), std::string::npos);
}

// Hands a ready StartRequest to the frame, without a command line, and looks at what the window
// made of it. A request with a folder changes the directory of the whole test process, so the
// fixture has to put it back.
class StartRequestTest : public FrameTest {
protected:
    // Runs before the members are destroyed. The window goes first, then the process leaves the
    // temporary folder, so that dir is not removed while it is still the current directory.
    void TearDown() override
    {
        frame.reset();
        platform::ChangeDirectory(started);
    }

    // Read when the fixture is constructed, before a test body can change the directory.
    std::string started = platform::CurrentDirectory();
    testsupport::TempDir dir;
};

TEST_F(StartRequestTest, TheLastFileIsShownTheOthersGoIntoTheHistory)
{
    const std::string a = dir.Write("a.txt", "a\n");
    const std::string b = dir.Write("b.txt", "b1\nb2\n");
    const std::string current = frame->GetCurrentPath();
    app::StartRequest request;
    request.files = {a, b};
    frame->OpenStartRequest(request);
    EXPECT_EQ(frame->GetLastFile(), b);
    EXPECT_EQ(frame->GetFileView()->GetLineCount(), 2);
    // Of {a, b} only a is in the history; b is the file on show and has no record yet.
    ASSERT_EQ(frame->GetFileHistory().Size(), 1u);
    EXPECT_EQ(frame->GetFileHistory()[0].path, a);
    // Opening files leaves the directory alone, although both lie in another folder.
    EXPECT_EQ(frame->GetCurrentPath(), current);
}

TEST_F(StartRequestTest, AFolderBecomesTheCurrentDirectoryAndOpensNothing)
{
    const std::string folder = dir.Join("sub");
    dir.Write("sub/x.txt", "x\n");
    app::StartRequest request;
    request.directory = folder;
    frame->OpenStartRequest(request);
    EXPECT_TRUE(frame->GetLastFile().empty());
    // The folder is given without a closing slash. The frame's path, "Paths:" and the message pane
    // show it with one, the process's directory without.
    EXPECT_EQ(frame->GetCurrentPath(), folder + "/");
    EXPECT_EQ(platform::CurrentDirectory(), folder);
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText().toStdString(),
        folder + "/");
    EXPECT_EQ(frame->GetMessagePane()->GetText().toStdString(), folder + "/");
}

} // namespace
