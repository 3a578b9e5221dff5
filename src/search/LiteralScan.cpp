/*
 * Searches a text for the first hit of one or more literals. A single literal goes to the plain
 * text search, while several are compiled into one Hyperscan database and scanned for together.
 * Whether a database exists is what Find goes by. The scratch memory that such a scan needs
 * belongs to the thread, not to the scan object, so one object can serve several threads.
 */
#include "search/LiteralScan.h"

#include "search/FindText.h"

#include <hs.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace search {
namespace {

constexpr std::size_t npos = std::string_view::npos;
// Hyperscan takes at most 4 GiB in one scan; a longer text (a whole file, multiline) is scanned
// in overlapping pieces.
constexpr std::size_t kMostPerScan = std::size_t{1} << 30;

// A thread's Hyperscan scratch, grown to serve whichever database the thread scans with.
class ThreadScratch {
public:
    ThreadScratch() = default;
    ~ThreadScratch() { hs_free_scratch(m_scratch); }
    ThreadScratch(const ThreadScratch&) = delete;
    // A copy would free the same scratch a second time.
    ThreadScratch& operator=(const ThreadScratch&) = delete;

    hs_scratch_t* For(const hs_database_t* database, unsigned long long id)
    {
        // Compared by number and not by address, since a new database may get the address of a
        // freed one. hs_alloc_scratch enlarges the scratch it is given if that is too small, so
        // one block serves all the thread's databases.
        if (id != m_servedId) {
            if (hs_alloc_scratch(database, &m_scratch) != HS_SUCCESS)
                return nullptr;
            m_servedId = id;
        }
        return m_scratch;
    }

    static ThreadScratch& Mine()
    {
        thread_local ThreadScratch scratch;
        return scratch;
    }

private:
    hs_scratch_t* m_scratch = nullptr;
    unsigned long long m_servedId = 0;
};

// Counted up before use, so numbers start at 1 and 0 can mean that no database was served yet. It
// is atomic so that scans made at the same time get different numbers.
std::atomic<unsigned long long> g_databases{0};

// Keeps the offset just past the match; the non-zero return makes hs_scan stop with
// HS_SCAN_TERMINATED.
int StopAtFirst(unsigned int, unsigned long long, unsigned long long to, unsigned int, void* context)
{
    *static_cast<unsigned long long*>(context) = to;
    return 1;
}

} // namespace

LiteralScan::LiteralScan(std::vector<std::string> literals, bool caseless)
    : m_literals(std::move(literals)), m_caseless(caseless)
{
}

std::optional<LiteralScan> LiteralScan::Make(std::vector<std::string> literals, bool caseless)
{
    if (literals.empty() || literals.size() > kMostLiterals)
        return std::nullopt;
    LiteralScan scan(std::move(literals), caseless);
    // No database is made here, and its absence sends Find to the plain search.
    if (scan.m_literals.size() == 1)
        return scan;
    if (hs_valid_platform() != HS_SUCCESS)
        return std::nullopt;
    std::vector<const char*> expressions;
    std::vector<std::size_t> lengths;
    std::vector<unsigned> flags(scan.m_literals.size(), caseless ? HS_FLAG_CASELESS : 0);
    for (const std::string& literal : scan.m_literals) {
        // These pointers lead into the scan's own strings, which must stay unchanged until the
        // compile call returns. The lengths go along, so a literal may contain zero bytes.
        expressions.push_back(literal.data());
        lengths.push_back(literal.size());
        scan.m_longest = std::max(scan.m_longest, literal.size());
    }
    hs_database_t* database = nullptr;
    hs_compile_error_t* error = nullptr;
    if (hs_compile_lit_multi(expressions.data(), flags.data(), nullptr, lengths.data(),
                             static_cast<unsigned>(expressions.size()), HS_MODE_BLOCK, nullptr,
                             &database, &error) != HS_SUCCESS) {
        hs_free_compile_error(error);
        return std::nullopt;
    }
    scan.m_database.reset(database, hs_free_database);
    scan.m_id = ++g_databases;
    return scan;
}

std::size_t LiteralScan::Find(std::string_view text, std::size_t from) const
{
    if (from > text.size())
        return npos;
    if (!m_database) {
        const std::string& literal = m_literals.front();
        if (!m_caseless)
            return FindText(text, literal, from);
        const std::size_t at = FindFoldedText(text.substr(from), literal);
        // The search ran on the text after from, so its result is shifted back.
        return at == npos ? npos : from + at;
    }
    hs_scratch_t* scratch = ThreadScratch::Mine().For(m_database.get(), m_id);
    if (scratch == nullptr)
        return npos;
    for (std::size_t at = from; at < text.size();) {
        const std::size_t length = std::min(text.size() - at, kMostPerScan);
        unsigned long long end = 0;
        // Several literals give the offset of the match's last byte, not its first: "abc" in
        // "xxabc" ends at 5, so 4 is returned.
        if (hs_scan(m_database.get(), text.data() + at, static_cast<unsigned>(length), 0, scratch,
                    StopAtFirst, &end)
            == HS_SCAN_TERMINATED)
            return at + static_cast<std::size_t>(end) - 1;
        if (at + length >= text.size())
            break;
        // The next piece starts one byte less than the longest literal before the cut, so a
        // literal lying across it is seen whole. With a longest of 5, the last 4 bytes are scanned
        // again.
        at += length - (m_longest - 1);
    }
    return npos;
}

} // namespace search
