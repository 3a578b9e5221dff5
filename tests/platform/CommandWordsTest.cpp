/*
 * Checks how a command line is split into words and how an editor command takes in a file and a
 * line number. Both calls return the words together with an error text, which is empty on success.
 * The tables pair each input with its exact words, so quoting and placeholder rules show up as
 * differences in word boundaries.
 */
#include "platform/CommandWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(CommandWords, SplitsAsAShellDoes)
{
    struct Case {
        const char* line;
        Words words;
    };
    // Quotes join with what touches them, and an empty pair still makes a word. Inside double
    // quotes a backslash is dropped before a quote or a dollar sign but kept before `x`.
    // Variables, `~` and `*` stay as typed, and a backslash before a line break removes both.
    const Case cases[] = {
        {"gvim  +12\tfile", {"gvim", "+12", "file"}},
        {"  ", {}},
        {"code --goto 'my file.txt:3'", {"code", "--goto", "my file.txt:3"}},
        {R"(kate "a \"b\" \$HOME \x")", {"kate", R"(a "b" $HOME \x)"}},
        {R"(a\ b c\\d \'e)", {"a b", R"(c\d)", "'e"}},
        {R"(x '' "" y)", {"x", "", "", "y"}},
        {R"(pre'mid dle'"post")", {"premid dlepost"}},
        {"emacs $HOME ~/f *.txt", {"emacs", "$HOME", "~/f", "*.txt"}},
        {"one\\\ntwo", {"onetwo"}},
        {"'it''s'", {"its"}},
    };
    for (const Case& c : cases) {
        const platform::CommandWords split = platform::SplitCommandLine(c.line);
        EXPECT_EQ(split.error, "") << c.line;
        EXPECT_EQ(split.words, c.words) << c.line;
    }
}

TEST(CommandWords, RefusesAnUnfinishedLine)
{
    // In the third line the last quote is escaped, so the opening one is still unclosed; the
    // fourth ends in a backslash with nothing after it. On an error even the words already
    // complete, such as `vi`, are not returned.
    for (const char* line : {"vi 'file", R"(vi "file)", R"(vi "a\")", "vi file\\"}) {
        const platform::CommandWords split = platform::SplitCommandLine(line);
        EXPECT_NE(split.error, "") << line;
        EXPECT_TRUE(split.words.empty()) << line;
    }
}

TEST(CommandWords, TheFileIsOneWordWhateverItHolds)
{
    struct Case {
        const char* command;
        const char* file;
        long line;
        Words words;
    };
    // Placeholders are filled in once: the `%l` inside the second file name stays, though the one
    // in the command becomes 42. A command without `%f` gets the file as an extra last word. `%%`
    // gives one percent sign, while `%x` and a lone `%` stay as they are.
    const Case cases[] = {
        {"xdg-open %f", "/tmp/my file.txt", 1, {"xdg-open", "/tmp/my file.txt"}},
        {"gvim +%l %f", R"(/t/it's "q" 100%l %f.txt)", 42,
            {"gvim", "+42", R"(/t/it's "q" 100%l %f.txt)"}},
        {"code --goto '%f:%l'", "/a b/c", 7, {"code", "--goto", "/a b/c:7"}},
        {"kate --line %l", "/x;rm -rf ~", 3, {"kate", "--line", "3", "/x;rm -rf ~"}},
        {"ed 100%% %f", "/f", 1, {"ed", "100%", "/f"}},
        {"ed %x %", "/f", 1, {"ed", "%x", "%", "/f"}},
        {"'/opt/my editor/bin/ed' %f", "$HOME/f", 1, {"/opt/my editor/bin/ed", "$HOME/f"}},
    };
    for (const Case& c : cases) {
        const platform::CommandWords command =
            platform::EditorCommandWords(c.command, c.file, c.line);
        EXPECT_EQ(command.error, "") << c.command;
        EXPECT_EQ(command.words, c.words) << c.command;
    }
}

TEST(CommandWords, AnEmptyOrUnfinishedEditorCommandIsAnError)
{
    // Without a first word there is no program to start, so the file alone must not become the
    // command.
    EXPECT_NE(platform::EditorCommandWords("", "/f", 1).error, "");
    EXPECT_NE(platform::EditorCommandWords("  ", "/f", 1).error, "");
    EXPECT_NE(platform::EditorCommandWords("vi '%f", "/f", 1).error, "");
}

} // namespace
