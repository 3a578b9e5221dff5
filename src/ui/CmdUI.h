#pragma once

namespace ui {

// The state an update function gives one command before a menu opens, before its key runs and
// while the toolbar idles. It starts enabled and unchecked.
struct CmdUI {
    bool enabled = true;
    bool checked = false;

    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) { checked = on; }
};

} // namespace ui
