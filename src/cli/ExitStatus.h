#pragma once

#include "cli/Command.h"

namespace cli {

// The exit status of a command that looks for something, gathered over its inputs: grep's
// 0 (something matched), 1 (nothing did) and 2 (an error occurred, even when something
// matched, except with -q), and 130 when Ctrl+C stopped it.
class ExitStatus {
public:
    void Matched(bool matched) { m_matched = m_matched || matched; }
    void Failed() { m_failed = true; }
    void Interrupted() { m_interrupted = true; }
    bool AnyMatched() const { return m_matched; }

    int Code(bool quiet) const
    {
        if (m_interrupted)
            return kExitInterrupted;
        if (m_matched && (quiet || !m_failed))
            return kExitSuccess;
        return m_failed ? kExitError : kExitNoMatch;
    }

private:
    bool m_matched = false;
    bool m_failed = false;
    bool m_interrupted = false;
};

} // namespace cli
