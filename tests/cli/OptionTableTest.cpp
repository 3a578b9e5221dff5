#include "cli/OptionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
        EXPECT_EQ(option.kind == cli::ValueKind::Words, std::string(option.words) != "");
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

} // namespace
