// trawlix-cli search -z and --documents on archives, compressed files and documents the test
// writes: members found as ARCHIVE{MEMBER} with their lines, a PDF's lines by page, and what
// could not be read said on standard error.
#include "support/ArchiveFixtures.h"
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

struct InsideCliCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
};

void PrintTo(const InsideCliCase& c, std::ostream* out)
{
    *out << c.name;
}

class SearchInsideTable : public testing::TestWithParam<InsideCliCase> {};

TEST_P(SearchInsideTable, PrintsMembersAndTheirProblems)
{
    const InsideCliCase& c = GetParam();
    TempDir dir;
    // One file each, so that the order of the folder's listing does not matter.
    if (c.args.back() == "zip") {
        dir.Write("a.tgz", testsupport::ArchiveBytes(
                               "ustar", "gzip",
                               {{"in/x.txt", "one\nthe needle\n"},
                                {"in/n.zip", testsupport::ZipOf({{"y.log", "needle two\n"}})},
                                {"in/p.zip", testsupport::ArchiveBytes("zip", "", {{"s.txt", "needle"}}, "pw")}}));
    } else {
        dir.Write("d.pdf", testsupport::PdfBytes({{"nothing"}, {"first line", "a needle here"}}));
    }
    std::vector<std::string> args{"search", "-t", "needle"};
    args.insert(args.end(), c.args.begin(), c.args.end() - 1);
    args.push_back(dir.Path());
    const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
    auto expand = [&dir](std::string text) {
        for (std::size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}"))
            text.replace(at, 3, dir.Path());
        return text;
    };
    // 2: something could not be read, 1: nothing found.
    EXPECT_EQ(result.status, !c.err.empty() ? 2 : c.out.empty() ? 1 : 0) << result.err;
    EXPECT_EQ(result.out, expand(c.out));
    EXPECT_EQ(result.err, expand(c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Options, SearchInsideTable,
    testing::Values(
        InsideCliCase{"off_by_default", {"zip"}, "", ""},
        InsideCliCase{"members_listed", {"-z", "zip"},
                      "{D}/a.tgz{in/x.txt}\n{D}/a.tgz{in/n.zip}{y.log}\n",
                      "trawlix-cli search: {D}/a.tgz{in/p.zip}{s.txt}: protected by a password\n"},
        InsideCliCase{"member_lines", {"--search-zip", "-n", "zip"},
                      "{D}/a.tgz{in/x.txt}:2:5:the needle\n{D}/a.tgz{in/n.zip}{y.log}:1:1:needle two\n",
                      "trawlix-cli search: {D}/a.tgz{in/p.zip}{s.txt}: protected by a password\n"},
        InsideCliCase{"pdf_lines_by_page", {"--documents", "-n", "pdf"},
                      "{D}/d.pdf{page 2}:2:3:a needle here\n", ""}),
    testsupport::CaseName());

} // namespace
