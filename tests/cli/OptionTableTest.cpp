#include "cli/OptionTable.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One letter and one long name mean one thing in every command: no two rows share either, and
// every row belongs to some command.
TEST(OptionTable, EveryLetterAndNameIsOneOption)
{
    std::set<char> letters;
    std::set<std::string> names;
    for (const cli::Option& option : cli::Options()) {
        SCOPED_TRACE(option.name);
        EXPECT_TRUE(option.letter == 0 || letters.insert(option.letter).second);
        EXPECT_TRUE(names.insert(option.name).second);
        EXPECT_NE(option.commands, 0u);
        EXPECT_NE(std::string(option.help), "");
        EXPECT_EQ(option.kind == cli::ValueKind::Words || option.kind == cli::ValueKind::Listed,
                  std::string(option.words) != "");
    }
}

// The help lists exactly the command's options, each spelled as it is typed, within 79 columns.
TEST(OptionTable, HelpListsTheCommandsOptions)
{
    const std::string help = cli::OptionHelp(cli::kShow);
    EXPECT_NE(help.find("  -T, --tab-size N"), std::string::npos) << help;
    EXPECT_NE(help.find("      --info"), std::string::npos) << help;
    EXPECT_EQ(help.find("--text"), std::string::npos) << help;
    for (const cli::CommandSet command : {cli::kSearch, cli::kFind, cli::kTranslate}) {
        const std::string lines = cli::OptionHelp(command);
        std::size_t start = 0;
        for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 79u) << lines.substr(start, end - start);
    }
}

// The command names that trawlix-cli --help lists.
std::vector<std::string> CommandNames()
{
    const auto help = testsupport::RunCommand(TRAWLIX_CLI_PATH, {"--help"});
    std::vector<std::string> names;
    std::istringstream lines(help.out.substr(help.out.find("Commands:\n") + 10));
    for (std::string line; std::getline(lines, line) && line.starts_with("  ");)
        names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

std::string ManualSpelling(const std::string& option)
{
    std::string spelled;
    for (char c : option) {
        if (c == '-')
            spelled.push_back('\\');
        spelled.push_back(c);
    }
    return spelled;
}

// The manual page is written by hand: it has a section for every command and describes every
// option of the table, by its long name and its letter, so that a new row without its
// paragraph fails here.
TEST(OptionTable, TheManualDescribesEveryOption)
{
    std::ifstream file(TRAWLIX_CLI_MANUAL);
    ASSERT_TRUE(file) << TRAWLIX_CLI_MANUAL;
    std::stringstream manual;
    manual << file.rdbuf();
    const std::string text = manual.str();
    const std::vector<std::string> commands = CommandNames();
    EXPECT_GE(commands.size(), 7u);
    for (const std::string& command : commands)
        EXPECT_NE(text.find(".SS " + ManualSpelling(command) + "\n"), std::string::npos)
            << command;
    for (const cli::Option& option : cli::Options()) {
        EXPECT_NE(text.find(ManualSpelling(std::string("--") + option.name)), std::string::npos)
            << option.name;
        if (option.letter != 0) {
            EXPECT_NE(text.find(std::string("\\-") + option.letter + " "), std::string::npos)
                << option.letter;
        }
    }
}

// The completions are made from the table: each offers every option of every command, and
// each shell reads its own without a syntax error.
TEST(OptionTable, EveryShellsCompletionOffersEveryOption)
{
    struct Shell {
        const char* name;
        std::vector<std::string> check; // the shell's own syntax check, the file appended
    } shells[] = {
        {"bash", {"/bin/bash", "-n"}},
        {"zsh", {"/usr/bin/zsh", "-n"}},
        {"fish", {"/usr/bin/fish", "--no-execute"}},
    };
    for (const Shell& shell : shells) {
        SCOPED_TRACE(shell.name);
        const auto made = testsupport::RunCommand(TRAWLIX_CLI_PATH, {"--completion", shell.name});
        ASSERT_EQ(made.status, 0) << made.err;
        for (const std::string& command : CommandNames())
            EXPECT_NE(made.out.find(command), std::string::npos) << command;
        for (const cli::Option& option : cli::Options())
            EXPECT_NE(made.out.find(option.name), std::string::npos) << option.name;
        if (!std::filesystem::exists(shell.check.front())) {
            std::cerr << shell.name << " is not installed: its syntax is not checked\n";
            continue;
        }
        const std::string file = testing::TempDir() + "completion." + shell.name;
        std::ofstream(file) << made.out;
        std::vector<std::string> args(shell.check.begin() + 1, shell.check.end());
        args.push_back(file);
        const auto checked = testsupport::RunCommand(shell.check.front(), args);
        EXPECT_EQ(checked.status, 0) << checked.err;
        std::filesystem::remove(file);
    }
}

} // namespace
