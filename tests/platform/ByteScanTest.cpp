#include "platform/ByteScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Lines(int count, std::size_t length)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += std::string(length, 'a') + "\n";
    return bytes;
}

// Lines passed over by their line feeds stop before the first line that needs reading byte by
// byte, wherever it stands in a stretch of the vector loop.
TEST(ByteScan, SkipPlainLinesStopsBeforeTheFirstLineToRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t maxLength;
        std::size_t count;
        std::size_t resume;
    } cases[] = {
        {"plain lines, the last unfinished", Lines(100, 20) + "tail", 100, 100, 2100},
        {"a carriage return", Lines(10, 20) + "x\r\n" + Lines(10, 20), 100, 10, 210},
        {"an end mark in a line", Lines(7, 30) + "ab\x1a" + Lines(9, 5), 100, 7, 217},
        {"a line one over the limit", Lines(5, 70) + Lines(1, 201) + Lines(5, 3), 200, 5, 355},
        {"a line of the limit", Lines(5, 70) + Lines(1, 200) + Lines(5, 3), 200, 11, 576},
        {"a limit shorter than a stretch", Lines(3, 10) + Lines(1, 41) + Lines(3, 10), 40, 3, 33},
        {"no limit", Lines(2, 5000) + "x", 0, 2, 10002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::PlainLines passed =
            platform::SkipPlainLines(c.bytes.data(), c.bytes.data() + c.bytes.size(), c.maxLength);
        EXPECT_EQ(passed.count, c.count);
        EXPECT_EQ(static_cast<std::size_t>(passed.resume - c.bytes.data()), c.resume);
    }
}

TEST(ByteScan, FindLineEndTellsTheControlBytesBeforeIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t end;
        bool tab;
        bool control;
    } cases[] = {
        {"plain", std::string(40, 'a') + "\nb\t", 40, false, false},
        {"a tab before", "a\t" + std::string(30, 'a') + "\r\n", 32, true, true},
        {"a control byte before, in a later stretch", std::string(20, 'a') + "\x01z\x1a", 22, false, true},
        {"no line end", std::string(33, 'a') + "\t", 34, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool tab = false;
        bool control = false;
        const char* end =
            platform::FindLineEnd(c.bytes.data(), c.bytes.data() + c.bytes.size(), tab, control);
        EXPECT_EQ(static_cast<std::size_t>(end - c.bytes.data()), c.end);
        EXPECT_EQ(tab, c.tab);
        EXPECT_EQ(control, c.control);
    }
}

// Every control byte, alone at each place of a stretch of the vector loop and after it, is
// found unless it is allowed; bytes from 128 up are no control bytes.
TEST(ByteScan, HoldsControlByteBesidesTheAllowedOnes)
{
    const std::uint32_t allowed = 1u << 9 | 1u << 10 | 1u << 0;
    const std::string text = std::string(40, 'a') + "\x80\xff ~";
    EXPECT_FALSE(platform::HoldsControlByteBesides(text.data(), text.size(), allowed));
    for (int byte = 0; byte < 32; ++byte) {
        for (std::size_t at = 0; at < text.size(); at += 7) {
            SCOPED_TRACE(std::to_string(byte) + " at " + std::to_string(at));
            std::string bytes = text;
            bytes[at] = static_cast<char>(byte);
            EXPECT_EQ(platform::HoldsControlByteBesides(bytes.data(), bytes.size(), allowed),
                      (allowed >> byte & 1) == 0);
        }
    }
}

// The first byte from 128 up, at every place of the wide, narrow and byte loops, or the end.
TEST(ByteScan, SkipAsciiStopsAtTheFirstHighByte)
{
    const std::string ascii(150, 'a');
    EXPECT_EQ(platform::SkipAscii(ascii.data(), ascii.data() + ascii.size()),
              ascii.data() + ascii.size());
    for (std::size_t at = 0; at < ascii.size(); ++at) {
        SCOPED_TRACE(at);
        std::string bytes = ascii;
        bytes[at] = '\xc3';
        if (at + 1 < bytes.size())
            bytes[at + 1] = '\xa9';
        EXPECT_EQ(platform::SkipAscii(bytes.data(), bytes.data() + bytes.size()),
                  bytes.data() + at);
    }
}

} // namespace
