/*
 * Adds a combo box to the bottom of a file dialog's grid and turns its selected row back into line
 * ends. The constructor fills the rows, and Chosen() reads the current one when asked, so it must
 * be called while the dialog that owns the box still exists.
 */
#include "app/files/LineEndChoice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace app {
namespace {

// The values are row indexes, so they must keep the order of the addItem() calls.
enum Choice { kAsInTheFile, kCrLf, kLf };

QString Translated(const char* text)
{
    return QCoreApplication::translate("app::LineEndChoice", text);
}

QString NameOf(const std::string& end)
{
    return end == "\r\n" ? QStringLiteral("CR LF") : end == "\n" ? QStringLiteral("LF")
                                                                 : QStringLiteral("CR");
}

} // namespace

LineEndChoice::LineEndChoice(QFileDialog& dialog, const text::LineEnds& file)
    : m_file(file), m_combo(new QComboBox(&dialog))
{
    // Comes before layout() is asked for, since a native dialog has no Qt grid to take the field.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    m_combo->setObjectName(QStringLiteral("LineEnds"));
    m_combo->addItem(Translated("As in the file (%1)").arg(NameOf(file.end)));
    m_combo->addItem(Translated("CR LF (Windows)"));
    m_combo->addItem(Translated("LF (Linux)"));
    auto* label = new QLabel(Translated("Line &ends:"), &dialog);
    label->setBuddy(m_combo);
    // Qt's dialog lays its fields out in a grid of a label column and a field column.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_combo, row, 1);
    }
}

text::LineEnds LineEndChoice::Chosen() const
{
    switch (m_combo->currentIndex()) {
    case kCrLf:
        return {"\r\n", true};
    case kLf:
        return {"\n", true};
    // The first row, and an index of -1 for no selection, give back the file's own ends.
    default:
        return m_file;
    }
}

} // namespace app
