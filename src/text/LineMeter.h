#pragma once

#include <cstdint>

namespace text {

class Progress;

// Tells a progress (none: nobody) how far a pass over a number of lines has come, in steps of
// 5 from 5 to 100 and then 0, for the cost of a count per line: a pass over millions of lines
// calls the progress some twenty times.
class LineMeter {
public:
    LineMeter(Progress* progress, std::int64_t lines);
    // One more line done.
    void Visited()
    {
        if (++m_visited == m_nextStep)
            Step();
    }
    // The pass is over: 100, then 0.
    void Done();

private:
    void Step();

    Progress* m_progress;
    std::int64_t m_lines;
    std::int64_t m_visited = 0;
    std::int64_t m_nextStep = -1; // never, without a progress
    int m_percent = 5;
};

} // namespace text
