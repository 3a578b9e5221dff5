#pragma once

namespace viewer {

// How the view's lines go on paper, as the main window's print settings hold them; the line
// numbers are also the screen's grey strip at the left.
struct PrintSettings {
    bool lineNumbers = false;
    bool header = false;     // the file name and page number above each page
    float leftMargin = 0.0f; // inches
    int wrapColumn = 0;      // 0: lines are not wrapped
};

} // namespace viewer
