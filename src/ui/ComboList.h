#pragma once

class QComboBox;
class QString;

namespace ui {

// Puts the text at the top of the combo box's list and makes it the current entry: an entry
// equal to it (case ignored) moves up, any other text is added. An empty text changes nothing.
void MoveToTop(QComboBox& combo, const QString& text);

} // namespace ui
