/*
 * Moves an entry by removing its old row and inserting the text anew, so the spelling passed in
 * replaces the old one.
 */
#include "ui/ComboList.h"

#include <QComboBox>
#include <QString>

namespace ui {

void MoveToTop(QComboBox& combo, const QString& text)
{
    if (text.isEmpty())
        return;
    const int existing = combo.findText(text, Qt::MatchFixedString);
    if (existing >= 0)
        combo.removeItem(existing);
    combo.insertItem(0, text);
    combo.setCurrentIndex(0);
}

} // namespace ui
