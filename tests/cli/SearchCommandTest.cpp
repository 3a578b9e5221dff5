#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

struct CliCase {
    const char* name;
    std::vector<std::string> args; // "{D}" stands for the fixture folder
    int status;
    std::string out;
};

void PrintTo(const CliCase& c, std::ostream* out)
{
    *out << c.name;
}

class SearchCommandTable : public testing::TestWithParam<CliCase> {};

std::string Expand(std::string text, const std::string& dir)
{
    for (std::size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}"))
        text.replace(at, 3, dir);
    return text;
}

TEST_P(SearchCommandTable, PrintsTheFoundAndExits)
{
    const CliCase& c = GetParam();
    TempDir dir;
    dir.Write("a.txt", "Some Text here\n");
    dir.Write("sub/b.c", "some text\n");
    dir.Write("x,y/c.txt", "text\n");
    std::vector<std::string> args{"search"};
    for (const std::string& arg : c.args)
        args.push_back(Expand(arg, dir.Path()));
    const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, Expand(c.out, dir.Path()));
    if (c.status == 2) { // a usage error says why, on one line
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SearchCommandTable,
    testing::Values(
        CliCase{"found_in_a_listed_path", {"-t", "text", "-p", "{D}"}, 0, "{D}/a.txt\n"},
        CliCase{"deep_with_specs", {"-t", "text", "-r", "-f", ".c", "{D}"}, 0, "{D}/sub/b.c\n"},
        CliCase{"match_case", {"-c", "-t", "Text", "-r", "-f", ".c", "{D}"}, 1, ""},
        CliCase{"whole_words", {"-w", "-t", "her", "{D}"}, 1, ""},
        CliCase{"nul_ends_paths", {"-0", "-t", "here", "{D}"}, 0,
                std::string("{D}/a.txt\0", 10)},
        CliCase{"path_argument_never_split", {"-t", "text", "{D}/x,y"}, 0, "{D}/x,y/c.txt\n"},
        CliCase{"skip_folders", {"-t", "text", "-r", "-x", "node_modules;s*", "{D}"}, 0,
                "{D}/a.txt\n{D}/x,y/c.txt\n"},
        CliCase{"skip_list_given_twice", {"-t", "text", "-r", "-x", "sub", "--skip=x,y", "{D}"},
                0, "{D}/a.txt\n"},
        CliCase{"list_all", {"-t", "\\?", "-f", ".c", "-r", "{D}"}, 0, "{D}/sub/b.c\n"},
        CliCase{"one_thread", {"-t", "text", "-r", "-f", ".c", "-j", "1", "{D}"}, 0,
                "{D}/sub/b.c\n"},
        CliCase{"threads_as_many_as_given", {"-t", "text", "-r", "-j", "7", "-f", ".c", "{D}"},
                0, "{D}/sub/b.c\n"},
        CliCase{"threads_not_a_number", {"-t", "x", "-j", "many", "{D}"}, 2, ""},
        CliCase{"threads_below_zero", {"-t", "x", "-j", "-2", "{D}"}, 2, ""},
        CliCase{"threads_above_1024", {"-t", "x", "-j", "1025", "{D}"}, 2, ""},
        CliCase{"nothing_found", {"-t", "absent", "-r", "{D}"}, 1, ""},
        CliCase{"missing_text", {"-p", "{D}"}, 2, ""},
        CliCase{"empty_text", {"-t", "", "{D}"}, 2, ""},
        CliCase{"empty_specs", {"-t", "x", "-f", "", "{D}"}, 2, ""},
        CliCase{"text_over_511_bytes", {"-t", std::string(512, 'x'), "{D}"}, 2, ""},
        CliCase{"unknown_option", {"-t", "x", "--fast", "{D}"}, 2, ""},
        CliCase{"text_that_reads_as_help", {"-t", "--help", "{D}"}, 1, ""}),
    testsupport::CaseName());

// What could not be searched is said on standard error, one line each; it turns "nothing
// found" into exit status 2, and a match found elsewhere still counts.
TEST(SearchCommand, SaysWhatItCouldNotSearch)
{
    TempDir dir;
    dir.Write("a.txt", "text\n");
    const std::string missing = dir.Join("none");
    const std::string said = "trawlix-cli search: " + missing + ": No such file or directory\n";
    auto result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "text", missing});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, said);
    result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "text", missing, dir.Path()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, dir.Join("a.txt") + "\n");
    EXPECT_EQ(result.err, said);
    result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "absent", missing, dir.Path()});
    EXPECT_EQ(result.status, 2);
    // The list of -p is split, so a folder "x,y" is looked for as "x" and "y".
    dir.Write("x,y/c.txt", "text\n");
    result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "text", "-p", dir.Join("x,y")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "trawlix-cli search: " + dir.Join("x") +
                              ": No such file or directory\ntrawlix-cli search: y: No such "
                              "file or directory\n");
}

TEST(SearchCommand, SearchesTheCurrentDirectoryByDefault)
{
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"search", "-t", "\\?", "-f", "nonesuch.*"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
}

} // namespace
