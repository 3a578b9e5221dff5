#include "platform/ByteScan.h"
#include "platform/FileReader.h"
#include "platform/FileWriter.h"
#include "platform/Paths.h"
#include "text/Progress.h"
#include "text/TextBuf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace text {
namespace {

constexpr char kSameFile[] = "Cannot overwrite input file";
constexpr char kCancelled[] = "The translation was cancelled";

// Where a row could start: the first bytes of the old strings. Between two such bytes the
// input is copied as it is, without trying each row at every byte.
class RowStarts {
public:
    explicit RowStarts(const TranslationTable& table)
    {
        for (const TranslationEntry& entry : table) {
            if (entry.old.empty())
                continue;
            const auto first = static_cast<unsigned char>(entry.old.front());
            if (!m_starts[first])
                ++m_distinct;
            m_starts[first] = true;
            m_only = static_cast<char>(first);
        }
    }

    // The first byte in [from, to) that some row begins with, or to.
    const char* Next(const char* from, const char* to) const
    {
        if (m_distinct == 0)
            return to;
        if (m_distinct == 1) {
            const void* found = std::memchr(from, m_only, static_cast<std::size_t>(to - from));
            return found == nullptr ? to : static_cast<const char*>(found);
        }
        while (from < to && !m_starts[static_cast<unsigned char>(*from)])
            ++from;
        return from;
    }

private:
    std::array<bool, 256> m_starts{};
    int m_distinct = 0;
    char m_only = 0;
};

// A table whose rows each turn one byte into one byte: a block is rewritten in place, through a
// table of the 256 bytes (or, with one row, sixteen bytes at a time), instead of being cut into
// runs between the bytes that start a row.
class ByteRows {
public:
    // None unless every row's old and new strings are one byte each.
    static std::optional<ByteRows> Of(const TranslationTable& table)
    {
        ByteRows rows;
        for (const TranslationEntry& entry : table) {
            if (entry.old.empty())
                continue;
            if (entry.old.size() != 1 || entry.replacement.size() != 1)
                return std::nullopt;
            const auto from = static_cast<unsigned char>(entry.old.front());
            if (rows.m_hasRow[from])
                continue; // an earlier row of the same byte is the one tried
            rows.m_hasRow[from] = true;
            rows.m_to[from] = static_cast<unsigned char>(entry.replacement.front());
            rows.m_onlyFrom = entry.old.front();
            rows.m_onlyTo = entry.replacement.front();
            ++rows.m_rows;
        }
        return rows;
    }

    // Rewrites the bytes; returns how many a row replaced.
    std::uint64_t Apply(char* bytes, std::size_t length) const
    {
        if (m_rows == 0)
            return 0;
        if (m_rows == 1)
            return platform::ReplaceByte(bytes, length, m_onlyFrom, m_onlyTo);
        std::uint64_t count = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            count += m_hasRow[byte];
            bytes[i] = static_cast<char>(m_hasRow[byte] ? m_to[byte] : byte);
        }
        return count;
    }

private:
    std::array<bool, 256> m_hasRow{};
    std::array<unsigned char, 256> m_to{};
    int m_rows = 0;
    char m_onlyFrom = 0;
    char m_onlyTo = 0;
};

std::size_t LongestOld(const TranslationTable& table)
{
    std::size_t longest = 0;
    for (const TranslationEntry& entry : table)
        longest = std::max(longest, entry.old.size());
    return longest;
}

void ShowShare(Progress* progress, int percent)
{
    if (progress != nullptr)
        progress->SetMeter(percent);
}

std::uint64_t Fail(std::string* failure, std::string text)
{
    if (failure != nullptr)
        *failure = std::move(text);
    return 0;
}

} // namespace

const TranslationEntry* CTextBuf::MatchTranslation(std::string_view at,
                                                   const TranslationTable& table)
{
    for (const TranslationEntry& entry : table)
        if (!entry.old.empty() && at.starts_with(entry.old))
            return &entry;
    return nullptr;
}

// The input is streamed through a block that keeps up to (longest old string - 1) bytes of one
// fill at its front for the next: a position is only tried once every row's old string
// lies wholly in the block, or the input ends there, so a match across a block edge is found
// just as in one block holding the whole file.
std::uint64_t CTextBuf::TranslateFile(const std::string& input, const std::string& output,
                                      const TranslationTable& table, std::string* failure,
                                      Progress* progress)
{
    if (platform::SameFile(input, output))
        return Fail(failure, kSameFile);
    platform::FileReader in;
    if (!in.Open(input))
        return Fail(failure, "Cannot read " + input + ": " + in.ErrorText());
    platform::FileWriter out;
    if (!out.Open(output))
        return Fail(failure, "Cannot write " + output + ": " + out.Error());

    const std::uint64_t total = in.Size();
    const std::size_t longest = LongestOld(table);
    const std::size_t overlap = longest == 0 ? 0 : longest - 1;
    const RowStarts starts(table);
    const std::optional<ByteRows> byteRows = ByteRows::Of(table);
    const auto block = std::make_unique_for_overwrite<char[]>(kTranslateBlock + overlap);
    std::uint64_t translations = 0;
    std::uint64_t readOffset = 0;
    std::uint64_t consumed = 0;
    std::size_t held = 0;
    int shown = 0;
    bool written = true;
    bool cancelled = false;
    ShowShare(progress, 5);
    for (bool atEnd = false; !atEnd && written && !cancelled;) {
        const std::size_t got = in.ReadAt(readOffset, block.get() + held, kTranslateBlock);
        readOffset += got;
        held += got;
        atEnd = got < kTranslateBlock;
        const std::size_t limit = atEnd ? held : held - std::min(held, overlap);
        char* const data = block.get();
        std::size_t at = 0;
        if (byteRows) {
            translations += byteRows->Apply(data, limit);
            written = out.Write({data, limit});
            at = limit;
        }
        while (at < limit && written) {
            const std::size_t next = static_cast<std::size_t>(starts.Next(data + at, data + limit) - data);
            written = out.Write({data + at, next - at});
            at = next;
            if (at == limit)
                break;
            const std::string_view rest(data + at, held - at);
            if (const TranslationEntry* entry = MatchTranslation(rest, table)) {
                written = written && out.Write(entry->replacement);
                ++translations;
                at += entry->old.size();
            } else {
                written = written && out.Write(rest.substr(0, 1));
                ++at;
            }
        }
        std::memmove(block.get(), data + at, held - at);
        consumed += at;
        held -= at;
        const int share = total == 0 ? 100 : static_cast<int>(consumed * 100 / total);
        if (share > shown) {
            shown = std::min(share + 5, 100);
            ShowShare(progress, shown);
        }
        cancelled = progress != nullptr && progress->Cancelled();
    }
    written = written && !cancelled && out.Commit();
    ShowShare(progress, 100);
    ShowShare(progress, 0);
    if (cancelled)
        return Fail(failure, kCancelled);
    if (!written)
        return Fail(failure, "Cannot write " + output + ": " + out.Error());
    if (failure != nullptr)
        failure->clear();
    return translations;
}

} // namespace text
