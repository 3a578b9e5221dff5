#pragma once

#include "app/settings/SettingsRecord.h"

#include <QList>
#include <QRect>

namespace app {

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
