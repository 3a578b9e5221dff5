/*
 * Checks the note and the list made from a search's problems once the folders known to be missing
 * are taken out. With nothing left the note is empty, and a long list is cut short and ends with a
 * count of the rest.
 */
#include "app/optionsbar/UnsearchedText.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using app::DescribeUnsearched;
using search::SearchProblem;

TEST(UnsearchedText, CountsAndListsWhatTheMissingFoldersDoNotCover)
{
    EXPECT_TRUE(DescribeUnsearched({}, {}).note.isEmpty());
    // A listed folder that was missing is named by the status bar already.
    EXPECT_TRUE(DescribeUnsearched({{"/gone", ENOENT}}, {"/gone"}).note.isEmpty());

    const app::UnsearchedText one =
        DescribeUnsearched({{"/gone", ENOENT}, {"/d/closed", EACCES}}, {"/gone"});
    EXPECT_EQ(one.note, "1 could not be searched");
    EXPECT_EQ(one.list, "/d/closed: Permission denied");

    std::vector<SearchProblem> many;
    for (int i = 0; i < 25; ++i)
        many.push_back({"/d/f" + std::to_string(i), EACCES});
    const app::UnsearchedText text = DescribeUnsearched(many, {});
    EXPECT_EQ(text.note, "25 could not be searched");
    const QStringList lines = text.list.split(u'\n');
    // 25 problems give 20 lines of paths and one closing line for the other 5.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.front(), "/d/f0: Permission denied");
    EXPECT_EQ(lines.back(), "and 5 more");
}

} // namespace
