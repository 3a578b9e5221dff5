/*
 * Works out window geometry from plain rectangles without touching a window. FirstRunPlacement
 * derives a centred window and its pane sizes from the screen and the text's line height, while
 * PlacedOnScreen shrinks and shifts a stored rectangle until it lies inside one available area.
 */
#include "app/settings/WindowPlacement.h"

#include <algorithm>

namespace app {
namespace {

// The left column takes this share of the width, the directory pane this share of the lists.
constexpr int kLeftColumnPercent = 35;
constexpr int kDirPanePercent = 40;
// Menu bar, toolbar, options bar and status bar take about this many lines of the height.
constexpr int kBarLines = 7;

// The width is widened before the multiplication, so a large area cannot overflow an int.
long long OverlapArea(const QRect& a, const QRect& b)
{
    const QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
}

} // namespace

FirstRunLayout FirstRunPlacement(const QRect& available, int lineHeight)
{
    const QSize size(available.width() * 3 / 4, available.height() * 3 / 4);
    QRect window(QPoint(), size);
    window.moveCenter(available.center());

    // The floors of six and four lines keep the panes usable on a tiny screen. For 1920 x 1080 and
    // a line height of 20, the window is 1440 x 810, the client height 670, the message pane 30
    // and the lists 640, split into 256 and 384.
    const int clientHeight = std::max(size.height() - kBarLines * lineHeight, 6 * lineHeight);
    const int leftWidth = size.width() * kLeftColumnPercent / 100;
    const int messageHeight = lineHeight + lineHeight / 2;
    const int listsHeight = std::max(clientHeight - messageHeight, 4 * lineHeight);
    const int dirHeight = listsHeight * kDirPanePercent / 100;

    PaneSizes panes;
    panes.msgPaneC = leftWidth;
    panes.filePane = size.width() - leftWidth;
    panes.msgPane = messageHeight;
    panes.dirPane = dirHeight;
    panes.searchPane = listsHeight - dirHeight;
    return {window, panes};
}

QRect PlacedOnScreen(const QRect& stored, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return stored;
    const QRect* best = &availableAreas.front();
    for (const QRect& area : availableAreas) {
        // The strict comparison lets the earlier area win a tie.
        if (OverlapArea(stored, area) > OverlapArea(stored, *best))
            best = &area;
    }
    const QSize size(std::min(stored.width(), best->width()), std::min(stored.height(), best->height()));
    // The size was cut to the area first, so the upper bound is not below the lower one, as
    // std::clamp requires.
    const int left = std::clamp(stored.left(), best->left(), best->left() + best->width() - size.width());
    const int top = std::clamp(stored.top(), best->top(), best->top() + best->height() - size.height());
    return {QPoint(left, top), size};
}

} // namespace app
