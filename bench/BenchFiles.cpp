/*
 * Builds repeatable text files for the benchmarks and measures the process's memory. Both cached
 * functions take the same path: look in a per-process map, check the file on disk, generate it if
 * its size is wrong, read it through once, then remember its path. The maps are unlocked function
 * statics whose entries are not erased, so the returned references stay valid as more files are
 * added.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

std::string MakeText(std::uint64_t bytes)
{
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> lineLength(40, 100);
    std::uniform_int_distribution<int> wordLength(2, 9);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string text;
    // The last line can start at bytes - 1 and add 100 characters and an LF, reaching bytes + 100,
    // so this reserve avoids regrowth.
    text.reserve(bytes + 128);
    while (text.size() < bytes) {
        const std::size_t end = text.size() + static_cast<std::size_t>(lineLength(random));
        while (text.size() < end) {
            for (int n = wordLength(random); n > 0 && text.size() < end; --n)
                text.push_back(static_cast<char>(letter(random)));
            if (text.size() < end)
                text.push_back(' ');
        }
        text.push_back('\n');
    }
    // Cuts the overshoot, so the last line may be short and lack its LF.
    text.resize(bytes);
    return text;
}

// lineBytes must be at least everyLine.size() + 4, or the range for the word's place is empty or
// wraps around.
std::string MakeLines(std::uint64_t lines, std::size_t lineBytes, const std::string& everyLine)
{
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> wordLength(2, 9);
    std::uniform_int_distribution<int> letter('a', 'z');
    // The word goes between two spaces, after at least one letter and before the line's end.
    std::uniform_int_distribution<std::size_t> place(1, lineBytes - everyLine.size() - 3);
    std::string text;
    text.reserve(lines * (lineBytes + 1));
    std::string line;
    for (std::uint64_t n = 0; n < lines; ++n) {
        line.clear();
        while (line.size() < lineBytes) {
            for (int k = wordLength(random); k > 0 && line.size() < lineBytes; --k)
                line.push_back(static_cast<char>(letter(random)));
            if (line.size() < lineBytes)
                line.push_back(' ');
        }
        // The replacement is as long as the span it overwrites, so the line keeps its length. With
        // 60 bytes and a 5-letter word the place is at most 52, and the 7 bytes end at index 58,
        // before the last character.
        if (!everyLine.empty())
            line.replace(place(random), everyLine.size() + 2, " " + everyLine + " ");
        text.append(line).push_back('\n');
    }
    return text;
}

void WarmPageCache(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    // A short final read fails the stream but still has a count, so it takes one more round; the
    // next read gets nothing and ends the loop.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    }
}

} // namespace

const std::string& CachedTextFile(std::uint64_t bytes)
{
    static std::map<std::uint64_t, std::string> made;
    auto found = made.find(bytes);
    if (found != made.end())
        return found->second;
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("trawlix-bench-text-" + std::to_string(bytes) + ".txt"))
                                 .string();
    // Only existence and size are checked, so a changed generator needs a new file name to replace
    // files from earlier runs.
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != bytes) {
        const std::string text = MakeText(bytes);
        // The temporary stream closes at the end of this statement, so the data is written out
        // before the file is read back.
        std::ofstream(path, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    WarmPageCache(path);
    return made.emplace(bytes, path).first->second;
}

const std::string& CachedLinesFile(std::uint64_t lines, std::size_t lineBytes,
                                   const std::string& everyLine)
{
    static std::map<std::string, std::string> made;
    // The name carries all three parameters and serves as both map key and file name, so everyLine
    // must be valid in a file name.
    const std::string name = "trawlix-bench-lines-" + std::to_string(lines) + "x"
                             + std::to_string(lineBytes) + (everyLine.empty() ? "" : "-")
                             + everyLine + ".txt";
    auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (!std::filesystem::exists(path)
        || std::filesystem::file_size(path) != lines * (lineBytes + 1)) {
        const std::string text = MakeLines(lines, lineBytes, everyLine);
        std::ofstream(path, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    WarmPageCache(path);
    return made.emplace(name, path).first->second;
}

std::uint64_t ResidentBytes()
{
    unsigned long pages = 0;
    unsigned long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // Both values are page counts; the result is 0 if they cannot be read.
        if (std::fscanf(statm, "%lu %lu", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace bench
