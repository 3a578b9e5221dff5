#include "ui/MatchShade.h"

namespace ui {

QColor MatchShade(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor base = palette.color(QPalette::Base);
    constexpr float kShare = 0.35F; // of the highlight colour
    const auto mix = [](float over, float under) { return kShare * over + (1 - kShare) * under; };
    return QColor::fromRgbF(mix(highlight.redF(), base.redF()),
                            mix(highlight.greenF(), base.greenF()),
                            mix(highlight.blueF(), base.blueF()));
}

} // namespace ui
