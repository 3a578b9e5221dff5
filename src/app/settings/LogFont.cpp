/*
 * Converts between the font record and QFont, and between the record and the settings. FromQFont
 * overwrites only what it takes from the QFont; width, character set, precision, quality and pitch
 * come through from base, so a caller that wants to keep them must pass the record that holds
 * them.
 */
#include "app/settings/LogFont.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdlib>

namespace app {
namespace {

// Windows weights run from 1 to 1000 like Qt's.
int ToQtWeight(int weight)
{
    // A weight of 0 or less counts as not given and becomes Normal; 1500 is cut to 1000.
    return weight <= 0 ? QFont::Normal : std::clamp(weight, 1, 1000);
}

} // namespace

QFont ToQFont(const LogFont& logFont)
{
    QFont font = logFont.lfFaceName.isEmpty() || !QFontDatabase::hasFamily(logFont.lfFaceName)
        ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
        : QFont(logFont.lfFaceName);
    // A height of 0 keeps the size the chosen font came with, since a pixel size must be above 0;
    // -16 and 16 both give 16 pixels.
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
    // A font sized in points reports a pixel size of -1. Its points are then converted at 96 to
    // the inch and rounded: 10 points make 13.33, and 13 is stored.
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

LogFont StoredFont(const Settings& settings)
{
    // The settings hold these fields as int; the cast keeps the low 8 bits.
    const auto byte = [&settings](IntKey key) {
        return static_cast<std::uint8_t>(settings.Int(key));
    };
    LogFont font;
    font.lfHeight = settings.Int("Height");
    font.lfWidth = settings.Int("Width");
    font.lfWeight = settings.Int("Weight");
    font.lfItalic = byte("Italic");
    font.lfUnderline = byte("Underline");
    font.lfStrikeOut = byte("StrikeOut");
    font.lfCharSet = byte("CharSet");
    font.lfOutPrecision = byte("OutputPrecision");
    font.lfClipPrecision = byte("ClipPrecision");
    font.lfQuality = byte("Quality");
    font.lfPitchAndFamily = byte("PitchAndFamily");
    font.lfFaceName = settings.Text("FaceName");
    return font;
}

void StoreFont(Settings& settings, const LogFont& logFont)
{
    settings.SetInt("Height", logFont.lfHeight);
    settings.SetInt("Width", logFont.lfWidth);
    settings.SetInt("Weight", logFont.lfWeight);
    settings.SetInt("Italic", logFont.lfItalic);
    settings.SetInt("Underline", logFont.lfUnderline);
    settings.SetInt("StrikeOut", logFont.lfStrikeOut);
    settings.SetInt("CharSet", logFont.lfCharSet);
    settings.SetInt("OutputPrecision", logFont.lfOutPrecision);
    settings.SetInt("ClipPrecision", logFont.lfClipPrecision);
    settings.SetInt("Quality", logFont.lfQuality);
    settings.SetInt("PitchAndFamily", logFont.lfPitchAndFamily);
    settings.SetText("FaceName", logFont.lfFaceName);
}

} // namespace app
