/*
 * Recolours a picture when it is drawn: the wrapped icon supplies a pixmap and the palette's
 * button text colour replaces its colours while its alpha stays. FromFile decides by file name
 * which icons get this engine, and pixmap and paint both end in scaledPixmap, which does the
 * tinting.
 */
#include "app/commands/SymbolicIconEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace app {

SymbolicIconEngine::SymbolicIconEngine(QIcon shape) : m_shape(std::move(shape)) {}

QIcon SymbolicIconEngine::FromFile(const QString& fileName)
{
    QIcon icon(fileName);
    if (!fileName.endsWith(QStringLiteral("-symbolic.png")))
        return icon;
    return QIcon(new SymbolicIconEngine(std::move(icon)));
}

QPixmap SymbolicIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolicIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode,
    QIcon::State state, qreal scale)
{
    // Asked for in Normal mode even for a disabled icon, so that the colour chosen below is the
    // only sign of that state.
    QPixmap tinted = m_shape.pixmap(size, scale, QIcon::Normal, state);
    if (tinted.isNull())
        return tinted;
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled
                                                               : QPalette::Active;
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The size is in device pixels but the painter counts in logical ones, so at scale 2 the
    // rectangle overshoots the pixmap and is clipped, leaving no edge untinted.
    painter.fillRect(QRect(QPoint(0, 0), tinted.size()),
        QGuiApplication::palette().color(group, QPalette::ButtonText));
    return tinted;
}

void SymbolicIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
    QIcon::State state)
{
    const qreal scale = painter->device()->devicePixelRatioF();
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QSize SymbolicIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return m_shape.actualSize(size, mode, state);
}

QIconEngine* SymbolicIconEngine::clone() const
{
    return new SymbolicIconEngine(m_shape);
}

QString SymbolicIconEngine::key() const
{
    return QStringLiteral("SymbolicIconEngine");
}

} // namespace app
