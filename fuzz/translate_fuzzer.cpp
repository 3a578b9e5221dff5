// The string translation of a file against a reference translation of the whole input in
// memory, and the row match against a plain search for the first row that fits. The table is
// typed (codes as "[nnn]") and decoded as the windows and trawlix-cli decode it. A flag puts
// the input across the edge of the translation's read blocks, behind a run of a byte that no
// row begins with.
#include "FuzzInput.h"
#include "MemoryFile.h"

#include "text/TextBuf.h"
#include "text/TranslationTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using text::CTextBuf;
using text::TranslationEntry;
using text::TranslationTable;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

bool Begins(std::string_view bytes, const std::string& old)
{
    return old.size() <= bytes.size() && std::memcmp(bytes.data(), old.data(), old.size()) == 0;
}

// The first row with an old string that the bytes begin with.
const TranslationEntry* ReferenceMatch(std::string_view bytes, const TranslationTable& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].old.empty() && Begins(bytes, table[i].old))
            return &table[i];
    return nullptr;
}

struct Translation {
    std::string bytes;
    std::uint64_t count = 0;
};

Translation ReferenceTranslate(std::string_view input, const TranslationTable& table)
{
    Translation result;
    std::size_t at = 0;
    while (at < input.size()) {
        const TranslationEntry* entry = ReferenceMatch(input.substr(at), table);
        if (entry == nullptr) {
            result.bytes += input[at++];
            continue;
        }
        result.bytes += entry->replacement;
        at += entry->old.size();
        ++result.count;
    }
    return result;
}

char ByteNoRowBeginsWith(const TranslationTable& table)
{
    for (int byte = 0;; ++byte) {
        const auto filler = static_cast<char>(byte);
        if (std::none_of(table.begin(), table.end(), [filler](const TranslationEntry& entry) {
                return !entry.old.empty() && entry.old.front() == filler;
            }))
            return filler;
    }
}

std::string g_outputFolder;

void RemoveOutputFolder()
{
    std::filesystem::remove_all(g_outputFolder);
}

// A folder for the output, in memory where the system offers one; removed when the fuzzer
// ends.
const std::string& OutputFolder()
{
    if (g_outputFolder.empty()) {
        std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/translate-fuzz-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr);
        g_outputFolder = pattern;
        std::atexit(RemoveOutputFolder);
    }
    return g_outputFolder;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput fuzz(data, size);
    const bool acrossBlockEdge = fuzz.Flag();
    const std::uint8_t rows = fuzz.Byte() % 5;
    TranslationTable table;
    for (std::uint8_t i = 0; i < rows; ++i) {
        TranslationEntry entry;
        entry.old = fuzz.Text(24);
        entry.replacement = fuzz.Text(24);
        table.push_back(entry);
    }
    text::DecodeTranslationTable(table);

    const std::string_view rest = fuzz.Rest();
    for (std::size_t at = 0; at <= rest.size(); ++at)
        Check(CTextBuf::MatchTranslation(rest.substr(at), table)
              == ReferenceMatch(rest.substr(at), table));

    // No row begins with a filler byte, so the filler is copied as it is and the reference
    // need only translate the rest.
    std::string filler;
    if (acrossBlockEdge)
        filler.assign(CTextBuf::kTranslateBlock - rest.size() / 2, ByteNoRowBeginsWith(table));
    const std::string input = filler + std::string(rest);

    static MemoryFile file;
    file.Assign(input);
    const std::string output = OutputFolder() + "/out";
    std::string failure;
    const std::uint64_t count = CTextBuf::TranslateFile(file.Path(), output, table, &failure);
    Check(failure.empty());
    const Translation expected = ReferenceTranslate(rest, table);
    Check(count == expected.count);
    Check(ReadWhole(output) == filler + expected.bytes);
    return 0;
}
