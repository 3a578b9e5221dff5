#pragma once

#include "app/settings/Settings.h"

#include <QList>
#include <QRect>

#include <optional>

namespace app {

// Sizes of the panes in pixels: the splitters' columns and rows they belong to.
struct PaneSizes {
    int filePane;   // outer splitter, column 1
    int msgPaneC;   // outer splitter, column 0 (the left column)
    int msgPane;    // left splitter, row 0 (the message pane)
    int searchPane; // list splitter, row 1
    int dirPane;    // list splitter, row 0

    bool operator==(const PaneSizes&) const = default;
};
PaneSizes StoredPanes(const Settings& settings);
void StorePanes(Settings& settings, const PaneSizes& panes);

// The frame window's rectangle in screen coordinates, edges as stored.
struct WindowRect {
    int left;
    int top;
    int right;
    int bottom;

    bool operator==(const WindowRect&) const = default;
};
// The stored edges; nothing when one of them is far off any screen or they make no rectangle.
// A window larger than any screen is cut down (the frame then puts it on a screen).
std::optional<WindowRect> StoredWindow(const Settings& settings);
void StoreWindow(Settings& settings, const WindowRect& window);

// Where the main window goes on a first run: about three quarters of the screen's available
// area, centred, with panes that each show several lines. lineHeight is the height of one line
// of the panes' text.
struct FirstRunLayout {
    QRect window;
    PaneSizes panes;
};
FirstRunLayout FirstRunPlacement(const QRect& available, int lineHeight);

// A stored window rectangle brought onto a screen: onto the available area it overlaps most
// (the first one when it overlaps none), no larger than that area, moved inside it.
QRect PlacedOnScreen(const QRect& stored, const QList<QRect>& availableAreas);

} // namespace app
