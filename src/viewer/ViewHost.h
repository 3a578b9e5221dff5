#pragma once

#include "text/StatusMeter.h"

#include <QString>

#include <functional>
#include <string>

namespace viewer {

// What Find First and Find Next look for: the options bar's search text, as bytes of the
// active code page, and its Check Case, Whole Words and Regular Expression boxes.
struct FindCriteria {
    std::string text;
    bool matchCase = false;
    bool wholeWords = false;
    bool regex = false;

    bool operator==(const FindCriteria&) const = default;
};

// What the view's find, print and record commands ask of the window around it. Each part may
// be missing: no busy flag counts as never busy, no criteria as an empty search text, no meter
// as none, no setBusy as a window that need not be held busy.
struct ViewHost {
    std::function<bool()> isBusy;
    std::function<FindCriteria()> criteria;
    text::StatusMeter* meter = nullptr;
    // Holds the window busy (true) and lets it go (false) while a record tool's dialog is open.
    std::function<void(bool)> setBusy;
    // Says the outcome of a command in the status bar ("\"TEXT\" not found"); an empty text
    // takes back what was said last, if it still stands there.
    std::function<void(const QString&)> tell;
};

} // namespace viewer
