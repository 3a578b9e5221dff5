#pragma once

#include <cstddef>
#include <random>
#include <string>

// The bytes of a file of random lines for load tests: words, every kind of line end, tabs,
// control bytes, now and then an end-of-file mark (seeds that are multiples of 3), and for
// every fourth seed now and then a line over the longest line a load takes. At least 1000
// bytes, below 1000 + sizeSpread.
inline std::string RandomLoadFile(unsigned seed, std::size_t sizeSpread)
{
    const std::string parts[] = {"word ", "\r\n", "\n", "\r", "\t", "\x1c", "\x1a", "x"};
    std::mt19937 random(seed);
    std::string bytes;
    const std::size_t size = 1000 + random() % sizeSpread;
    while (bytes.size() < size) {
        const unsigned pick = random() % 100;
        if (pick < 60)
            bytes += parts[0];
        else if (pick < 96)
            bytes += parts[1 + random() % 5];
        else if (pick < 99 || seed % 4 != 0)
            bytes += seed % 3 == 0 ? parts[6] : parts[7];
        else
            bytes += std::string(3700, 'q');
    }
    return bytes;
}
