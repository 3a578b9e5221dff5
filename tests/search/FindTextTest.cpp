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

} // namespace
