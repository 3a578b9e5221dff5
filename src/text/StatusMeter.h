#pragma once

namespace text {

// The progress meter that long operations report to: 0 clears it, 1 to 100 is the share done.
// The program's status bar implements it; the engine never knows more of the window.
class StatusMeter {
public:
    virtual ~StatusMeter() = default;
    virtual void SetMeter(int percent) = 0;
};

} // namespace text
