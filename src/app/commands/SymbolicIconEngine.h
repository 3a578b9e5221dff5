#pragma once

#include <QIcon>
#include <QIconEngine>

namespace app {

// An icon drawn in the palette's button text colour, as the desktop's "-symbolic" icons are:
// only the source image's coverage (its alpha) counts, so the same picture shows dark on a
// light toolbar and light on a dark one, and follows a change of palette when next painted.
// A disabled icon takes the disabled text colour.
class SymbolicIconEngine : public QIconEngine {
public:
    explicit SymbolicIconEngine(QIcon shape);

    // The file's icon drawn as a symbolic one when its name ends in "-symbolic.png", else as
    // it stands.
    static QIcon FromFile(const QString& fileName);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
        qreal scale) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
        QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QIcon m_shape;
};

} // namespace app
