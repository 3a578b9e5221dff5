/*
 * Charges stream reads to a shared count that, once past a limit, stays exceeded.
 */
#include "search/ExpansionBudget.h"

#include "search/SearchProblem.h"

namespace search {

bool ExpansionBudget::Take(std::uint64_t bytes)
{
    m_expanded += bytes;
    // The division rounds down: with maxRatio 100 and 1,000 bytes in, 100,099 passes and 100,100
    // fails, if above ratioFloor.
    if (m_expanded > m_limits.maxExpanded)
        m_exceeded = true;
    else if (m_limits.maxRatio != 0 && m_expanded > m_limits.ratioFloor
             && m_expanded / m_limits.maxRatio > m_bytesIn())
        m_exceeded = true;
    return !m_exceeded;
}

std::size_t BudgetedStream::Read(char* target, std::size_t length)
{
    if (m_budget.Exceeded())
        return 0;
    const std::size_t got = m_source.Read(target, length);
    // The read that crosses a limit reports 0, though target was already written.
    return m_budget.Take(got) ? got : 0;
}

int BudgetedStream::Error() const
{
    return m_budget.Exceeded() ? kExpansionLimitError : m_source.Error();
}

} // namespace search
