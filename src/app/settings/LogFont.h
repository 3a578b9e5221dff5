#pragma once

#include "app/settings/Settings.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace app {

// The viewer font as the settings store keeps it: the fields of a Windows LOGFONT. Height is
// in pixels (a negative height means the same size); escapement and orientation are never
// stored and stay 0. The face name holds at most kMaxFaceName characters.
struct LogFont {
    static constexpr int kMaxFaceName = 31;

    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LogFont&) const = default;
};

// Pixel size |height|, weight, italic, underline, strike-out and face name. No face, or a face
// this system does not have (the "Arial" that earlier runs stored), is the desktop's
// fixed-width font: fontconfig's stand-in would be some proportional face, in which columns
// of records do not line up.
QFont ToQFont(const LogFont& logFont);
// The fields of the font that the store keeps; the others stay as they are in `base`.
LogFont FromQFont(const QFont& font, LogFont base);

// The font of the settings' "Font" section, and the font put into it.
LogFont StoredFont(const Settings& settings);
void StoreFont(Settings& settings, const LogFont& logFont);

} // namespace app
