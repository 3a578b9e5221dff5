/*
 * Converts the stored font fields to a QFont and back, keeping the size in pixels both ways.
 */
#include "app/settings/LogFont.h"

#include <algorithm>
#include <cstdlib>

namespace app {
namespace {

// Windows weights run from 1 to 1000 like Qt's.
int ToQtWeight(int weight)
{
    // Zero or less gives Normal; 1200 is cut to 1000.
    return weight <= 0 ? QFont::Normal : std::clamp(weight, 1, 1000);
}

} // namespace

QFont ToQFont(const LogFont& logFont)
{
    QFont font(logFont.lfFaceName);
    // Qt takes only pixel sizes above zero, so 0 leaves the default size.
    if (logFont.lfHeight != 0)
        font.setPixelSize(std::abs(logFont.lfHeight));
    font.setWeight(static_cast<QFont::Weight>(ToQtWeight(logFont.lfWeight)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

LogFont FromQFont(const QFont& font, LogFont base)
{
    // A font sized in points reports pixelSize() as -1; 12 points become 16 pixels at 96 per inch,
    // and with neither size base keeps its height.
    if (font.pixelSize() > 0)
        base.lfHeight = font.pixelSize();
    else if (font.pointSizeF() > 0)
        base.lfHeight = static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    base.lfWeight = font.weight();
    base.lfItalic = font.italic() ? 1 : 0;
    base.lfUnderline = font.underline() ? 1 : 0;
    base.lfStrikeOut = font.strikeOut() ? 1 : 0;
    base.lfFaceName = font.family().left(LogFont::kMaxFaceName);
    return base;
}

} // namespace app
