#pragma once

#include "text/StatusMeter.h"

#include <string_view>

namespace text {

// What long work (a load, a translation, a save) tells whoever waits for it, and whether it is
// asked to stop. The work calls it on the thread it runs on, which need not be the interface
// thread: an implementation that shows anything hands it over to the thread that shows it.
class Progress : public StatusMeter {
public:
    // A notice such as "Input line too long\nLoad aborted!". By default it is shown on the
    // calling thread (platform::ShowNotice: the hook installed there, or standard error).
    virtual void Notice(std::string_view text);
    // True once the work is asked to stop; the work looks between large pieces of its work and
    // then ends as each says. Never, by default.
    virtual bool Cancelled() const { return false; }
};

} // namespace text
