#pragma once

#include <QPalette>

namespace guisupport {

// The colours of a dark desktop theme: light text on dark bases and button faces.
inline QPalette DarkPalette()
{
    QPalette colours(QColor(53, 53, 53), QColor(45, 45, 45));
    colours.setColor(QPalette::Base, QColor(30, 30, 30));
    colours.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    colours.setColor(QPalette::Text, QColor(220, 220, 220));
    colours.setColor(QPalette::WindowText, QColor(220, 220, 220));
    colours.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    colours.setColor(QPalette::Highlight, QColor(42, 130, 218));
    colours.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return colours;
}

} // namespace guisupport
