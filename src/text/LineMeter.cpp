/*
 * Turns a count of finished lines into progress percentages, working out after each report the
 * count that brings the next.
 */
#include "text/LineMeter.h"

#include "text/Progress.h"

#include <algorithm>

namespace text {
namespace {

constexpr int kStep = 5;

} // namespace

LineMeter::LineMeter(Progress* progress, std::int64_t lines) : m_progress(progress), m_lines(lines)
{
    if (m_progress == nullptr)
        return;
    m_progress->SetMeter(m_percent);
    m_nextStep = std::max<std::int64_t>(1, m_lines * (m_percent + kStep) / 100);
}

void LineMeter::Step()
{
    m_percent += kStep;
    if (m_percent < 100)
        m_progress->SetMeter(m_percent);
    // Kept above m_visited because Visited tests for equality: with 3 lines, 3 * 15 / 100 is 0, a
    // count already passed.
    m_nextStep = std::max(m_visited + 1, m_lines * (m_percent + kStep) / 100);
}

void LineMeter::Done()
{
    if (m_progress == nullptr)
        return;
    m_progress->SetMeter(100);
    m_progress->SetMeter(0);
}

} // namespace text
