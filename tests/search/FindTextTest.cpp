#include "platform/CodePage.h"
#include "search/FindText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Every needle of a small alphabet against haystacks long enough to reach the vector loop's
// two blocks and its byte-by-byte tail, at every starting offset: the answers of
// std::string_view::find are the reference.
TEST(FindText, AgreesWithStringFind)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('a', 'c');
    for (std::size_t length : {0u, 1u, 15u, 16u, 31u, 32u, 33u, 47u, 64u, 100u}) {
        std::string haystack;
        for (std::size_t i = 0; i < length; ++i)
            haystack.push_back(static_cast<char>(letter(random)));
        for (int n = 0; n < 40; ++n) {
            std::string needle;
            const int size = n % 7;
            for (int i = 0; i < size; ++i)
                needle.push_back(static_cast<char>(letter(random)));
            for (std::size_t from = 0; from <= length + 1; ++from) {
                SCOPED_TRACE(haystack + " / " + needle + " from " + std::to_string(from));
                ASSERT_EQ(search::FindText(haystack, needle, from),
                          std::string_view(haystack).find(needle, from));
            }
        }
    }
}

TEST(FindText, FindsLongNeedleAtTheVeryEnd)
{
    const std::string haystack = std::string(1000, 'x') + "needle at the end";
    EXPECT_EQ(search::FindText(haystack, "needle at the end"), 1000u);
    EXPECT_EQ(search::FindText(haystack, "needle at the end!"), std::string_view::npos);
}

// Haystacks of a line's length, around the sizes of the vector blocks, with the needle at every
// place: the single block and the last block that overlaps the ones before find the first match.
TEST(FindFoldedText, ShortHaystacksAtEveryPlace)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> letter(0, 5);
    for (std::size_t length : {15u, 16u, 17u, 20u, 31u, 32u, 33u, 47u, 48u, 49u, 60u, 63u}) {
        std::string haystack;
        for (std::size_t i = 0; i < length; ++i)
            haystack.push_back("abcABC"[letter(random)]);
        const std::string folded = platform::UpperCased(haystack);
        for (std::size_t size = 1; size <= 5; ++size) {
            for (std::size_t at = 0; at + size <= length; ++at) {
                const std::string needle = folded.substr(at, size);
                SCOPED_TRACE(haystack + " / " + needle);
                ASSERT_EQ(search::FindFoldedText(haystack, needle), search::FindText(folded, needle));
            }
        }
    }
}

// Every byte value, in both code pages: folding the haystack and finding is the reference.
TEST(FindFoldedText, AgreesWithFoldingFirst)
{
    for (platform::CodePage page : {platform::CodePage::Utf8, platform::CodePage::Windows1252}) {
        platform::SelectCodePage(page);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> byte(0, 255);
        std::string haystack;
        for (int i = 0; i < 4000; ++i)
            haystack.push_back(static_cast<char>(byte(random)));
        const std::string folded = platform::UpperCased(haystack);
        for (std::size_t at = 0; at + 3 <= haystack.size(); at += 7) {
            for (std::size_t length : {1u, 2u, 3u}) {
                const std::string needle = folded.substr(at, length);
                SCOPED_TRACE("at " + std::to_string(at) + ", length " + std::to_string(length));
                ASSERT_EQ(search::FindFoldedText(haystack, needle),
                          search::FindText(folded, needle));
            }
        }
        EXPECT_EQ(search::FindFoldedText(haystack, ""), 0u);
    }
    platform::SelectCodePage(platform::CodePage::Utf8);
}

} // namespace
