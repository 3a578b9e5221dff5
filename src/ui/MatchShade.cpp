/*
 * Blends two palette colours channel by channel in a fixed proportion, giving an opaque colour.
 */
#include "ui/MatchShade.h"

namespace ui {

QColor MatchShade(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor base = palette.color(QPalette::Base);
    constexpr int kShare = 35; // percent of the highlight colour
    const auto mix = [](int over, int under) {
        // Adding 50 rounds to the nearest: 0 over 255 gives (16575 + 50) / 100 = 166.
        return (kShare * over + (100 - kShare) * under + 50) / 100;
    };
    return QColor(mix(highlight.red(), base.red()), mix(highlight.green(), base.green()),
                  mix(highlight.blue(), base.blue()));
}

} // namespace ui
