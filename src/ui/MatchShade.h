#pragma once

#include <QColor>
#include <QPalette>

namespace ui {

// The background of a match that is shown without being selected (the search pane's matching
// lines, the viewer's highlighted matches): the palette's highlight colour laid lightly over
// its base colour, so that it reads as a lighter shade of the selection, light theme or dark.
QColor MatchShade(const QPalette& palette);

} // namespace ui
