/*
 * Checks that a LineStore gives the right lines, and does not hold on to too much memory, while
 * lines are replaced, inserted, erased and rewritten. Each test starts from the same loaded store
 * and then reads lines by index or compares the held bytes with the live ones.
 */
#include "text/LineStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using text::LineStore;

constexpr std::size_t kLines = 20000;

// A store whose lines lie in an adopted block, as after a load: "line N" and a line end each.
LineStore LoadedStore()
{
    std::string bytes;
    for (std::size_t i = 0; i < kLines; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    auto block = std::make_unique<char[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    LineStore store;
    // The lines are views into the block. Moving the unique_ptr later hands over ownership but
    // leaves the bytes where they are, so the views stay good.
    const char* at = block.get();
    for (std::size_t i = 0; i < kLines; ++i) {
        const std::size_t length = std::strchr(at, '\n') - at;
        store.AppendInPlace({at, length});
        at += length + 1;
    }
    store.AdoptBlock(std::move(block), bytes.size());
    return store;
}

TEST(LineStore, RepeatedReplacementHoldsAtMostTwiceTheLiveBytes)
{
    LineStore store = LoadedStore();
    for (int pass = 0; pass < 50; ++pass) {
        for (std::size_t i = 0; i < kLines; ++i)
            store.Replace(i, "pass " + std::to_string(pass) + " line " + std::to_string(i));
        // The fixed 1 MiB on top leaves room for memory taken but not yet filled.
        EXPECT_LE(store.HeldBytes(), 2 * store.LiveBytes() + (1 << 20)) << "pass " << pass;
    }
    EXPECT_EQ(store[0], "pass 49 line 0");
    EXPECT_EQ(store[kLines - 1], "pass 49 line " + std::to_string(kLines - 1));
}

TEST(LineStore, ErasingMostLinesGivesTheBlockBack)
{
    LineStore store = LoadedStore();
    // Enough text that the dead bytes pass a chunk's worth.
    for (int round = 0; round < 10; ++round) {
        // Ten rounds add 200000 lines of 20 bytes; the last round writes 'a' + 9, which is 'j'.
        std::vector<std::string> copies(kLines, std::string(20, 'a' + round));
        std::vector<std::string_view> views(copies.begin(), copies.end());
        store.Insert(store.Count(), views);
    }
    // Leaves just the first loaded line and the last inserted one.
    store.Erase(1, store.Count() - 2);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store[0], "line 0");
    EXPECT_EQ(store[1], std::string(20, 'j'));
    EXPECT_EQ(store.HeldBytes(), store.LiveBytes());
}

TEST(LineStore, RewriteKeepsDropsAndReplacesInOnePass)
{
    LineStore store = LoadedStore();
    store.Rewrite([](std::string_view line, std::string& replacement) {
        const int number = std::stoi(std::string(line.substr(5)));
        if (number % 2 == 1)
            return LineStore::Edit::Drop;
        if (number % 4 == 0)
            return LineStore::Edit::Keep;
        replacement = "even " + std::string(line.substr(5));
        return LineStore::Edit::Replace;
    });
    ASSERT_EQ(store.Count(), static_cast<LineStore::Index>(kLines / 2));
    EXPECT_EQ(store[0], "line 0");
    EXPECT_EQ(store[1], "even 2");
    EXPECT_EQ(store[2], "line 4");
}

TEST(LineStore, ReplacementMayBeAViewOfTheStoreItself)
{
    LineStore store = LoadedStore();
    // Line i + 1 still has its own text when line i takes it, so each text moves up by one. The
    // argument points into the store's own memory, so Replace must not lose those bytes before it
    // has copied them.
    for (std::size_t i = 0; i + 1 < kLines; ++i)
        store.Replace(i, store[i + 1]);
    EXPECT_EQ(store[0], "line 1");
    EXPECT_EQ(store[kLines - 2], "line " + std::to_string(kLines - 1));
}

} // namespace
