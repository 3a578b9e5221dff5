/*
 * Shortens paths for display, either to a pixel width measured in the message box's own font or to
 * the name without its folder.
 */
#include "ui/ShownPath.h"

#include "search/MemberPath.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace ui {

QString ShownPath(std::string_view path, const QWidget* parent)
{
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    // A screen with 1920 usable pixels allows 960; without a screen the limit is 640.
    const int width = screen != nullptr ? screen->availableGeometry().width() / 2 : 640;
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    return metrics.elidedText(OneLineName(path), Qt::ElideMiddle, width);
}

QString ListedFileName(std::string_view path)
{
    return FromFileName(std::string(path.substr(search::ListedNameAt(path))));
}

} // namespace ui
