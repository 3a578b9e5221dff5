/*
 * Runs searches over archives, compressed files and documents built in a temporary folder, and
 * compares the member paths found and the problems met with the rows of a table. Rows write paths
 * with a folder marker, which the test body replaces once the folder exists. Two smaller tables
 * check the layers underneath: turning XML into lines of text, and reading one member's text by
 * its path. Single tests cover splitting member paths and searching within an earlier result. Each
 * search follows one order: criteria filled in, the search object made, Start, Wait, and only then
 * the results read.
 */
#include "search/BytesStream.h"
#include "search/MemberPath.h"
#include "search/MemberText.h"
#include "search/SearchProblem.h"
#include "search/SearchThd.h"
#include "search/XmlText.h"
#include "support/ArchiveFixtures.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace search {

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// SearchProblem; moved elsewhere, failed comparisons would show raw bytes instead of a path and an
// error.
void PrintTo(const SearchProblem& problem, std::ostream* out)
{
    *out << problem.path << ": " << problem.error;
}

} // namespace search

namespace {

using search::SearchProblem;
using testsupport::ArchiveBytes;
using testsupport::Members;
using testsupport::PdfBytes;
using testsupport::TempDir;
using testsupport::ZipOf;

// Rows are written before any temporary folder exists, so expected paths carry this marker where
// the folder's path belongs.
constexpr std::string_view kDir = "{D}";

// Replaces each marker, so "{D}/a.zip{z.txt}" with the folder /tmp/t becomes
// "/tmp/t/a.zip{z.txt}"; the braces round a member stay, as they don't spell the marker.
std::string Expand(std::string text, const std::string& dir)
{
    // The lookup starts again from the beginning after each replacement, so dir must not contain
    // the marker itself, or the loop would never end.
    for (std::size_t at = text.find(kDir); at != std::string::npos; at = text.find(kDir))
        text.replace(at, kDir.size(), dir);
    return text;
}

// Wraps body in the smallest set of parts the tests need. The styles part holds "needle" too, yet
// the documents row expects only word/document.xml, so a search that also read styles would fail
// there with an extra find.
std::string Docx(std::string_view body)
{
    return ZipOf({{"[Content_Types].xml", "<Types/>"},
                  {"word/document.xml",
                   "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\"><w:body>" + std::string(body)
                       + "</w:body></w:document>"},
                  {"word/styles.xml", "<w:styles>needle</w:styles>"}});
}

// A long run of one byte compresses extremely well, which is how the bomb rows get a small archive
// with a large content.
std::string Zeros(std::size_t count)
{
    return std::string(count, '\0');
}

// One row of the table. The last three fields have defaults, so a row can end after found, and it
// then also demands that no problem is met.
struct InsideCase {
    const char* name;
    // File names with functions that give their bytes. The functions run inside the test, so
    // archives made through Archive or a lambda are built only when their own row runs.
    std::vector<std::pair<std::string, std::function<std::string()>>> files;
    // A leading '^' makes the test body search for this as a regular expression.
    std::string text;
    std::string specs;
    bool archives;
    bool documents;
    // Order matters here only when the row has a single file; with more, both sides are sorted
    // before they are compared.
    std::vector<std::string> found;
    std::vector<SearchProblem> problems = {};
    // Left empty, the search keeps its default limits; a row that sets it changes just the fields
    // it names.
    std::function<void(search::InsideLimits&)> limits = {};
    unsigned threads = 1;
};

void PrintTo(const InsideCase& c, std::ostream* out)
{
    *out << c.name;
}

class InsideTable : public testing::TestWithParam<InsideCase> {};

// Plays one row: writes the files, searches the folder, then compares the complete lists of finds
// and problems. An unexpected extra entry therefore fails the row just as a missing one does,
// which is what gives off_by_default its meaning.
TEST_P(InsideTable, FindsMembersAndSaysWhatCouldNotBeRead)
{
    const InsideCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, bytes] : c.files)
        dir.Write(name, bytes());
    search::CSearchCrit criteria;
    criteria.m_text = c.text;
    criteria.m_specs = c.specs;
    criteria.m_paths = dir.Path();
    criteria.m_inArchives = c.archives;
    criteria.m_inDocuments = c.documents;
    criteria.m_regex = c.text.starts_with('^');
    // Calling an empty std::function throws std::bad_function_call, so rows without limits must
    // skip this.
    if (c.limits)
        c.limits(criteria.m_insideLimits);
    // The criteria, limits included, must be complete by now, since the search is made from them.
    search::CSearchThd search(criteria, {});
    search.SetThreads(c.threads);
    search.Progress().SetWindowExists(true);
    // ASSERT ends the test here on failure, because the results of a search that never started
    // would say nothing.
    ASSERT_TRUE(search.Start());
    // The results below are read only after the search has finished, whatever the number of
    // threads.
    search.Wait();
    std::vector<std::string> found;
    for (const std::string& path : c.found)
        found.push_back(Expand(path, dir.Path()));
    // The walk keeps the order the folder lists its files in; a member's place is checked
    // inside one archive.
    std::vector<std::string> walked = search.Found();
    // With one file the order is left alone, so the row with z.txt stored ahead of a.txt proves
    // that members come in archive order and not sorted.
    if (c.files.size() > 1) {
        std::sort(walked.begin(), walked.end());
        std::sort(found.begin(), found.end());
    }
    EXPECT_EQ(walked, found);
    std::vector<SearchProblem> met = search.Problems();
    // Compares paths only, so two problems with the same path could land in either order after
    // sorting; a row with several files should expect at most one problem for a path.
    auto byPath = [](const SearchProblem& a, const SearchProblem& b) { return a.path < b.path; };
    if (c.files.size() > 1)
        std::sort(met.begin(), met.end(), byPath);
    std::vector<SearchProblem> problems;
    for (const SearchProblem& problem : c.problems)
        problems.push_back({Expand(problem.path, dir.Path()), problem.error});
    if (c.files.size() > 1)
        std::sort(problems.begin(), problems.end(), byPath);
    EXPECT_EQ(met, problems);
}

// The text is in a.txt and c.log but not in b.txt, so the specification shows in the result:
// ".txt" leaves one find, while ".zip", which fits the archive itself, gives two. In a.txt it
// stands on the second line, so "^the ne+dle$" matches only if the anchors work by line.
const Members kNotes{{"notes/a.txt", "one\nthe needle\n"}, {"notes/b.txt", "nothing\n"},
                     {"notes/c.log", "needle too\n"}};
// Deliberately out of alphabetical order, so that a sorted result differs from the stored order.
const Members kUnsorted{{"z.txt", "needle"}, {"a.txt", "needle"}};

// Gives a function that builds the archive when called; rows that name no members get kNotes.
std::function<std::string()> Archive(std::string format, std::string filter,
                                     Members members = kNotes)
{
    // Captures by copy, since the parameters are gone by the time the test calls the function.
    return [=] { return ArchiveBytes(format, filter, members); };
}

// Fits ready-made bytes to the same function type. Unlike with Archive, the argument is already
// built when the row is.
std::function<std::string()> Bytes(std::string bytes)
{
    return [=] { return bytes; };
}

// Expected paths add one pair of braces for each level entered, as in
// outer.tar.gz{in/inner.zip}{notes/a.txt}. A file that is merely compressed has one member, named
// after the file without its last extension: a.log.gz gives a.log, although the fixture called it
// x. PDF pages count from 1. With documents off, a .docx is searched as plain bytes even when
// archives are on; the part name is found there because zip keeps member names uncompressed.
INSTANTIATE_TEST_SUITE_P(
    Files, InsideTable,
    testing::Values(
        InsideCase{"off_by_default", {{"a.tar.gz", Archive("ustar", "gzip")}}, "needle", ".*",
                   false, false, {}},
        InsideCase{"zip_members_in_their_order",
                   {{"a.zip", Archive("zip", "", kUnsorted)}},
                   "needle", ".*", true, false, {"{D}/a.zip{z.txt}", "{D}/a.zip{a.txt}"}},
        InsideCase{"members_fit_the_specification",
                   {{"a.zip", Archive("zip", "")}}, "needle", ".txt", true, false,
                   {"{D}/a.zip{notes/a.txt}"}},
        InsideCase{"archive_fitting_the_specification_gives_every_member",
                   {{"a.zip", Archive("zip", "")}}, "needle", ".zip", true, false,
                   {"{D}/a.zip{notes/a.txt}", "{D}/a.zip{notes/c.log}"}},
        InsideCase{"formats",
                   {{"1.7z", Archive("7zip", "")},
                    {"2.tar", Archive("ustar", "")},
                    {"3.tar.bz2", Archive("ustar", "bzip2")},
                    {"4.tar.xz", Archive("ustar", "xz")},
                    {"5.tar.zst", Archive("ustar", "zstd")},
                    {"6.tgz", Archive("ustar", "gzip")},
                    {"7.cpio", Archive("cpio", "")},
                    {"8.iso", Archive("iso9660", "", {{"x.txt", "needle"}})}},
                   "needle", ".txt", true, false,
                   {"{D}/1.7z{notes/a.txt}", "{D}/2.tar{notes/a.txt}", "{D}/3.tar.bz2{notes/a.txt}",
                    "{D}/4.tar.xz{notes/a.txt}", "{D}/5.tar.zst{notes/a.txt}",
                    "{D}/6.tgz{notes/a.txt}", "{D}/7.cpio{notes/a.txt}", "{D}/8.iso{x.txt}"}},
        InsideCase{"single_compressed_files",
                   {{"a.log.gz", Archive("raw", "gzip", {{"x", "a needle"}})},
                    {"b.log.xz", Archive("raw", "xz", {{"x", "a needle"}})},
                    {"c.log.lz4", Archive("raw", "lz4", {{"x", "a needle"}})},
                    {"d.log.zst", Archive("raw", "zstd", {{"x", "no"}})}},
                   "needle", ".log", true, false,
                   {"{D}/a.log.gz{a.log}", "{D}/b.log.xz{b.log}", "{D}/c.log.lz4{c.log}"}},
        InsideCase{"text_across_two_windows_of_a_member",
                   {{"w.log.gz",
                     Archive("raw", "gzip",
                             {{"x", std::string(29'990, 'x') + "needle" + std::string(40'000, 'y')}})}},
                   "needle", ".*", true, false, {"{D}/w.log.gz{w.log}"}},
        InsideCase{"regular_expression_in_a_member",
                   {{"a.zip", Archive("zip", "")}}, "^the ne+dle$", ".*", true, false,
                   {"{D}/a.zip{notes/a.txt}"}},
        InsideCase{"list_all_lists_the_members_that_fit",
                   {{"a.zip", Archive("zip", "")}}, "\\?", ".log", true, false,
                   {"{D}/a.zip{notes/c.log}"}},
        InsideCase{"nested_archives",
                   {{"outer.tar.gz",
                     [] {
                         // The inner zip is complete before it becomes a member of the outer tar,
                         // so finding its text takes two levels of opening.
                         return ArchiveBytes("ustar", "gzip",
                                             {{"in/inner.zip", ArchiveBytes("zip", "", kNotes)}});
                     }}},
                   "needle", ".txt", true, false, {"{D}/outer.tar.gz{in/inner.zip}{notes/a.txt}"}},
        InsideCase{"nesting_past_the_depth_said",
                   {{"outer.zip",
                     [] { return ZipOf({{"inner.zip", ZipOf(kNotes)}, {"top.txt", "needle"}}); }}},
                   "needle", ".txt", true, false, {"{D}/outer.zip{top.txt}"},
                   {{"{D}/outer.zip{inner.zip}", search::kNestingLimitError}},
                   [](search::InsideLimits& limits) { limits.maxDepth = 1; }},
        InsideCase{"damaged_archive_and_member",
                   {{"bad.zip", Bytes("PK\3\4 this is no zip at all")},
                    {"cut.log.gz",
                     [] {
                         // The text sits at the very end, so it is lost with the half cut off
                         // below and only the problem remains.
                         std::string gz = ArchiveBytes("raw", "gzip", {{"x", std::string(100'000, 'q') + "needle"}});
                         // Keeping the first half leaves the gzip header whole, so the file is
                         // still recognised but its data breaks off early. The problem is expected
                         // under the file's own path, not under a member's.
                         gz.resize(gz.size() / 2);
                         return gz;
                     }},
                    {"member.zip",
                     [] {
                         // Letters that hardly repeat keep the compressed member large. A run of
                         // one letter would shrink so far that byte 2,000 could fall outside the
                         // data of a.txt.
                         std::string letters;
                         // A linear congruential generator; unsigned arithmetic wraps, so each run
                         // yields the same letters. The low bits of such a generator repeat
                         // quickly, hence the shift by 16 before taking the remainder.
                         for (unsigned i = 0; letters.size() < 50'000; i = i * 1103515245 + 12345)
                             letters.push_back(static_cast<char>('a' + (i >> 16) % 26));
                         std::string zip = ZipOf({{"a.txt", letters}, {"b.txt", "needle"}});
                         // Inverting all the bits changes the byte whatever it was, and the length
                         // stays the same, so the zip's offsets still hold. Only a.txt is damaged,
                         // and b.txt after it must still be found.
                         zip[2'000] = static_cast<char>(~zip[2'000]);
                         return zip;
                     }},
                    {"fine.txt", Bytes("needle")}},
                   "needle", ".*", true, false, {"{D}/fine.txt", "{D}/member.zip{b.txt}"},
                   {{"{D}/bad.zip", search::kDamagedError},
                    {"{D}/cut.log.gz", search::kDamagedError},
                    {"{D}/member.zip{a.txt}", search::kDamagedError}}},
        InsideCase{"protected_member",
                   {{"p.zip", [] { return ArchiveBytes("zip", "", kNotes, "secret"); }}},
                   "needle", ".txt", true, false, {},
                   {{"{D}/p.zip{notes/a.txt}", search::kProtectedError},
                    {"{D}/p.zip{notes/b.txt}", search::kProtectedError}}},
        InsideCase{"bomb_stopped_by_its_ratio",
                   {{"bomb.zip", [] { return ZipOf({{"z.txt", Zeros(8 << 20) + "needle"}}); }},
                    {"fine.zip", Archive("zip", "")}},
                   "needle", ".txt", true, false, {"{D}/fine.zip{notes/a.txt}"},
                   {{"{D}/bomb.zip", search::kExpansionLimitError}},
                   [](search::InsideLimits& limits) {
                       // The member expands to a little over 8 MiB, well beyond this 1 MiB, while
                       // fine.zip holds only a few bytes and must still be searched under the same
                       // limits.
                       limits.ratioFloor = 1 << 20;
                       // Deflate packs zeros at close to 1000 to 1, far above 100. The problem
                       // names the archive, and the text behind the zeros is not found.
                       limits.maxRatio = 100;
                   }},
        InsideCase{"bomb_stopped_by_its_size",
                   {{"big.tar.gz",
                     [] { return ArchiveBytes("ustar", "gzip", {{"a.txt", Zeros(2 << 20)}, {"b.txt", "needle"}}); }}},
                   "needle", ".txt", true, false, {},
                   {{"{D}/big.tar.gz", search::kExpansionLimitError}},
                   [](search::InsideLimits& limits) { limits.maxExpanded = 1 << 20; }},
        InsideCase{"documents",
                   {{"a.docx", Bytes(Docx("<w:p><w:r><w:t>the nee</w:t></w:r><w:r><w:t>dle</w:t></w:r></w:p>"))},
                    {"b.odt", Bytes(ZipOf({{"content.xml", "<office:text><text:p>needle &amp; more</text:p></office:text>"}}))},
                    {"c.xlsx", Bytes(ZipOf({{"xl/sharedStrings.xml", "<sst><si><t>needle</t></si></sst>"}}))},
                    {"d.pptx", Bytes(ZipOf({{"ppt/slides/slide1.xml", "<p:sld><a:p><a:t>no</a:t></a:p></p:sld>"},
                                            {"ppt/slides/slide2.xml", "<p:sld><a:p><a:t>needle</a:t></a:p></p:sld>"}}))},
                    {"e.epub", Bytes(ZipOf({{"OEBPS/ch1.xhtml", "<html><body><p>a\nneedle</p></body></html>"}}))},
                    {"f.pdf", Bytes(PdfBytes({{"first page"}, {"second", "the needle here"}}))}},
                   "needle", ".*", false, true,
                   {"{D}/a.docx{word/document.xml}", "{D}/b.odt{content.xml}",
                    "{D}/c.xlsx{xl/sharedStrings.xml}", "{D}/d.pptx{ppt/slides/slide2.xml}",
                    "{D}/e.epub{OEBPS/ch1.xhtml}", "{D}/f.pdf{page 2}"}},
        InsideCase{"documents_by_their_specification",
                   {{"a.docx", Bytes(Docx("<w:p><w:t>needle</w:t></w:p>"))}},
                   "needle", ".pdf", false, true, {}},
        InsideCase{"documents_off_leave_the_zip_bytes",
                   {{"a.docx", Bytes(Docx("<w:p><w:t>needle</w:t></w:p>"))}},
                   "word/document.xml", ".*", true, false, {"{D}/a.docx"}},
        InsideCase{"document_inside_an_archive",
                   {{"a.tar", [] { return ArchiveBytes("ustar", "", {{"r/f.pdf", PdfBytes({{"needle"}})},
                                                                    {"r/a.docx", Docx("<w:p><w:t>needle</w:t></w:p>")}}); }}},
                   "needle", ".*", true, true,
                   {"{D}/a.tar{r/f.pdf}{page 1}", "{D}/a.tar{r/a.docx}{word/document.xml}"}},
        InsideCase{"damaged_pdf",
                   {{"x.pdf", Bytes("%PDF-1.4\nnothing here")}}, "needle", ".*", false, true, {},
                   {{"{D}/x.pdf", search::kDamagedError}}},
        InsideCase{"in_pieces_on_many_threads_in_order",
                   {{"a.zip", Archive("zip", "")}, {"b.zip", Archive("zip", "")},
                    {"c.tgz", Archive("ustar", "gzip")}},
                   "needle", ".txt", true, false,
                   {"{D}/a.zip{notes/a.txt}", "{D}/b.zip{notes/a.txt}", "{D}/c.tgz{notes/a.txt}"},
                   {}, {}, 4}),
    testsupport::CaseName());

// XML as it would stand in a document part, and the exact text expected from it, line ends
// included.
struct XmlCase {
    const char* name;
    std::string xml;
    std::string text;
};

void PrintTo(const XmlCase& c, std::ostream* out)
{
    *out << c.name;
}

class XmlTextTable : public testing::TestWithParam<XmlCase> {};

// Joins the pieces that come out of the decoder and compares them with the whole text, so where a
// piece happens to end must make no difference.
TEST_P(XmlTextTable, DecodesToLines)
{
    search::BytesStream source(GetParam().xml);
    search::XmlText text(source);
    std::string decoded;
    char piece[7]; // small reads cross every tag and entity
    // Zero means the end, so Read must not return it merely because a stretch of tags gave no
    // text, or the result would be cut short. A piece has no terminating null, hence the append by
    // length.
    for (std::size_t got; (got = text.Read(piece, sizeof piece)) != 0;)
        decoded.append(piece, got);
    EXPECT_EQ(decoded, GetParam().text);
}

// The end of a paragraph gives a line end, and so does a self-closed p or br: "<p>t</p><br/>"
// would give "t" and two line ends. A line end inside text becomes a space, while indents between
// tags vanish. Character references come out as UTF-8, so &#xE9; is the two bytes C3 A9, and an
// unknown entity such as &bogus; leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Parts, XmlTextTable,
    testing::Values(
        XmlCase{"paragraph_ends_are_line_ends", "<w:p><w:t>one</w:t></w:p><w:p><w:t>two</w:t></w:p>",
                "one\ntwo\n"},
        XmlCase{"runs_join", "<w:p><w:r><w:t>ab</w:t></w:r><w:r><w:t>cd</w:t></w:r></w:p>", "abcd\n"},
        XmlCase{"tabs_breaks_and_spaces", "<text:p>a<text:tab/>b<text:line-break/>c<text:s/>d</text:p>",
                "a\tb\nc d\n"},
        XmlCase{"entities", "<p>&lt;a&gt; &amp; &quot;&apos; &#65;&#x42; &#xE9; &bogus;</p>",
                "<a> & \"' AB \xC3\xA9 \n"},
        XmlCase{"line_ends_in_text_are_spaces_and_indents_go", "<body>\n  <p>a\nb</p>\n  <p>c</p>\n</body>",
                "a b\nc\n"},
        XmlCase{"attributes_with_a_greater_than_sign_kept_out", "<p a=\"x\">t</p><br/>", "t\n\n"},
        XmlCase{"long_tag_name_kept_short",
                "<p " + std::string(200, 'a') + "/>x", "\nx"}),
    testsupport::CaseName());

TEST(MemberPath, SplitsAtEachBraceFromTheFirst)
{
    EXPECT_EQ(search::MemberPath("/d/a.zip", "in/b.txt"), "/d/a.zip{in/b.txt}");
    // File names may contain braces themselves, so the path alone can't tell where the file ends.
    // Each opening brace gives one candidate, from the shortest file name to the longest; here
    // only the second has the real archive, x{y}.zip, as its file.
    const auto splits = search::MemberPathSplits("/d/x{y}.zip{in.zip}{b.txt}");
    // The lines below index up to splits[2], so a wrong count has to end the test here.
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_EQ(splits[0].file, "/d/x");
    EXPECT_EQ(splits[1].file, "/d/x{y}.zip");
    EXPECT_EQ(splits[1].members, (std::vector<std::string>{"in.zip", "b.txt"}));
    EXPECT_EQ(splits[2].file, "/d/x{y}.zip{in.zip}");
    // A path without braces, or with nothing between them, names no member and gives no
    // candidates.
    EXPECT_TRUE(search::MemberPathSplits("/d/a.zip").empty());
    EXPECT_TRUE(search::MemberPathSplits("/d/a.zip{}").empty());
    // The listed name starts at the file, not the member: the slash inside the braces is passed
    // over, so the answer is 3, the start of a.zip, and not 12, the start of b.txt.
    EXPECT_EQ(search::ListedNameAt("/d/a.zip{in/b.txt}"), 3u);
    EXPECT_EQ(search::ListedNameAt("/d/e/b.txt"), 5u);
}

} // namespace

namespace {

// A search within what another found tests the members it listed through their archives.
TEST(InsideSearch, SearchWithinFoundMembers)
{
    TempDir dir;
    const std::string zip = dir.Write("a.zip", ArchiveBytes("zip", "", kNotes));
    search::CSearchCrit criteria;
    criteria.m_text = "too";
    criteria.m_specs = ".*";
    search::CSearchThd search(criteria, {});
    // Takes the place of a folder in the criteria, and is set before Start. Only c.log contains
    // "too"; a.txt is read without a match, and gone.txt, which the archive doesn't hold, is
    // expected to drop out without being reported as a problem.
    search.SetFilesToTest({zip + "{notes/a.txt}", zip + "{notes/c.log}", zip + "{notes/gone.txt}"});
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    search.Wait();
    EXPECT_EQ(search.Found(), std::vector<std::string>{zip + "{notes/c.log}"});
    EXPECT_TRUE(search.Problems().empty());
}

// One path to read: the file is written under its name, and member is appended to its full path
// exactly as given.
struct MemberTextCase {
    const char* name;
    std::string file;
    std::function<std::string()> bytes;
    std::string member; // the path after the file's
    // Zero for success, otherwise ENOENT or one of the search's own error values.
    int error;
    std::string text;
};

void PrintTo(const MemberTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class MemberTextTable : public testing::TestWithParam<MemberTextCase> {};

// Reads one member directly by its path, with no search involved, and checks the error first.
TEST_P(MemberTextTable, ReadsTheMemberAPathNames)
{
    const MemberTextCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.Write(c.file, c.bytes());
    std::string text;
    EXPECT_EQ(search::ReadMemberText(file + c.member, {}, text), c.error);
    // The text is compared only when success was expected, so the empty text in the failing rows
    // is not a claim about what the call leaves behind.
    if (c.error == 0) {
        EXPECT_EQ(text, c.text);
    }
}

// Anything the path names that isn't there gives ENOENT: a missing member, a page past the last,
// or braces after a file that is no container. Document parts come back decoded, not as markup, so
// "two &amp; three" is read as "two & three" with a line end after it.
INSTANTIATE_TEST_SUITE_P(
    Paths, MemberTextTable,
    testing::Values(
        MemberTextCase{"archive_member", "a.zip", Archive("zip", ""), "{notes/b.txt}", 0, "nothing\n"},
        MemberTextCase{"single_compressed_file", "a.log.bz2", Archive("raw", "bzip2", {{"x", "bz"}}),
                       "{a.log}", 0, "bz"},
        MemberTextCase{"nested",
                       "o.tar.gz",
                       [] { return ArchiveBytes("ustar", "gzip", {{"in.zip", ZipOf(kNotes)}}); },
                       "{in.zip}{notes/c.log}", 0, "needle too\n"},
        MemberTextCase{"office_part_as_text", "a.docx",
                       Bytes(Docx("<w:p><w:t>one</w:t></w:p><w:p><w:t>two &amp; three</w:t></w:p>")),
                       "{word/document.xml}", 0, "one\ntwo & three\n"},
        MemberTextCase{"pdf_page", "a.pdf", Bytes(PdfBytes({{"first"}, {"second"}})), "{page 2}", 0,
                       "second\n"},
        MemberTextCase{"pdf_in_an_archive", "a.zip",
                       [] { return ZipOf({{"d/a.pdf", PdfBytes({{"inside"}})}}); }, "{d/a.pdf}{page 1}",
                       0, "inside\n"},
        MemberTextCase{"pdf_page_past_the_last", "a.pdf", Bytes(PdfBytes({{"one"}})), "{page 2}",
                       ENOENT, ""},
        MemberTextCase{"member_missing", "a.zip", Archive("zip", ""), "{notes/none.txt}", ENOENT, ""},
        MemberTextCase{"no_container", "a.txt", Bytes("x"), "{y}", ENOENT, ""},
        MemberTextCase{"protected", "p.zip", [] { return ArchiveBytes("zip", "", kNotes, "pw"); },
                       "{notes/a.txt}", search::kProtectedError, ""}),
    testsupport::CaseName());

} // namespace
