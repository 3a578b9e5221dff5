#pragma once

#include "search/ByteStream.h"
#include "search/InsideLimits.h"

#include <cstdint>
#include <functional>

namespace search {

// What the members of one file (at every depth) may expand to, counted as they are read: past
// the limits every read through the budget fails with kExpansionLimitError.
class ExpansionBudget {
public:
    // bytesIn: how many bytes of the file itself have been read so far.
    ExpansionBudget(const InsideLimits& limits, std::function<std::uint64_t()> bytesIn)
        : m_limits(limits), m_bytesIn(std::move(bytesIn))
    {
    }

    // False once the bytes taken are more than the limits allow.
    bool Take(std::uint64_t bytes);
    bool Exceeded() const { return m_exceeded; }

private:
    const InsideLimits& m_limits;
    std::function<std::uint64_t()> m_bytesIn;
    std::uint64_t m_expanded = 0;
    bool m_exceeded = false;
};

// A stream read within a budget.
class BudgetedStream : public ByteStream {
public:
    BudgetedStream(ByteStream& source, ExpansionBudget& budget)
        : m_source(source), m_budget(budget)
    {
    }

    std::size_t Read(char* target, std::size_t length) override;
    int Error() const override;

private:
    ByteStream& m_source;
    ExpansionBudget& m_budget;
};

} // namespace search
