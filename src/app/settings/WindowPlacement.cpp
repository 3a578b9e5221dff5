/*
 * Turns stored integer settings into pane sizes and window edges and back, and works out where the
 * main window goes. The functions that store and those that read share only the setting names, so
 * a renamed key must change in both. A first run gets its whole layout from a screen area and a
 * line height; a stored rectangle is checked and cut first and can then be fitted to a screen.
 * Nothing is kept between calls.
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
// Window coordinates: far beyond any screen, and small enough that sums and differences of them
// cannot overflow.
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxWindowExtent = 16384;

WindowRect WindowOf(const Settings& settings)
{
    return {settings.Int("Left"), settings.Int("Top"), settings.Int("Right"),
            settings.Int("Bottom")};
}

long long OverlapArea(const QRect& a, const QRect& b)
{
    // Disjoint rectangles give an empty intersection and so 0. The width is widened before the
    // multiplication, so the product is not computed in int.
    const QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
}

} // namespace

PaneSizes StoredPanes(const Settings& settings)
{
    // The values fill PaneSizes in the order its fields are declared. All are int, so a swapped
    // pair would still compile.
    return {settings.Int("FilePane"), settings.Int("MsgPaneC"), settings.Int("MsgPane"),
            settings.Int("SearchPane"), settings.Int("DirPane")};
}

void StorePanes(Settings& settings, const PaneSizes& panes)
{
    settings.SetInt("FilePane", panes.filePane);
    settings.SetInt("MsgPaneC", panes.msgPaneC);
    settings.SetInt("MsgPane", panes.msgPane);
    settings.SetInt("SearchPane", panes.searchPane);
    settings.SetInt("DirPane", panes.dirPane);
}

std::optional<WindowRect> StoredWindow(const Settings& settings)
{
    const WindowRect stored = WindowOf(settings);
    const auto inRange = [](int value) {
        return value >= -kMaxCoordinate && value <= kMaxCoordinate;
    };
    if (!inRange(stored.left) || !inRange(stored.top) || !inRange(stored.right)
        || !inRange(stored.bottom) || stored.right <= stored.left || stored.bottom <= stored.top)
        return std::nullopt;
    // Only the right and bottom edges move: left 100 and right 20000 give right 16484.
    return WindowRect{stored.left, stored.top, std::min(stored.right, stored.left + kMaxWindowExtent),
            std::min(stored.bottom, stored.top + kMaxWindowExtent)};
}

void StoreWindow(Settings& settings, const WindowRect& window)
{
    settings.SetInt("Left", window.left);
    settings.SetInt("Top", window.top);
    settings.SetInt("Right", window.right);
    settings.SetInt("Bottom", window.bottom);
}

FirstRunLayout FirstRunPlacement(const QRect& available, int lineHeight)
{
    // Multiplying before dividing loses less than a pixel: 1920 x 1040 gives 1440 x 780.
    const QSize size(available.width() * 3 / 4, available.height() * 3 / 4);
    QRect window(QPoint(), size);
    window.moveCenter(available.center());

    // The floors here and for the lists keep the panes usable on a low screen. A height of 780
    // with lines of 20 leaves 640, a message pane of 30 and lists of 610, split into 244 and 366.
    const int clientHeight = std::max(size.height() - kBarLines * lineHeight, 6 * lineHeight);
    const int leftWidth = size.width() * kLeftColumnPercent / 100;
    const int messageHeight = lineHeight + lineHeight / 2;
    const int listsHeight = std::max(clientHeight - messageHeight, 4 * lineHeight);
    const int dirHeight = listsHeight * kDirPanePercent / 100;

    PaneSizes panes;
    panes.msgPaneC = leftWidth;
    // The remainder rather than a second percentage, so that both columns add up to the window's
    // width despite truncation.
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
        // The strict comparison keeps the earlier area on a tie, and the first when nothing
        // overlaps.
        if (OverlapArea(stored, area) > OverlapArea(stored, *best))
            best = &area;
    }
    // The size is cut first, because std::clamp needs its upper bound not to lie below its lower
    // one. In an area from 0 to 1920, a window 800 wide stored at left 1800 moves to 1120.
    const QSize size(std::min(stored.width(), best->width()), std::min(stored.height(), best->height()));
    const int left = std::clamp(stored.left(), best->left(), best->left() + best->width() - size.width());
    const int top = std::clamp(stored.top(), best->top(), best->top() + best->height() - size.height());
    return {QPoint(left, top), size};
}

} // namespace app
