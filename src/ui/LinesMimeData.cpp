/*
 * Serves two clipboard formats from one stored byte string, copying or decoding it when a format
 * is requested.
 */
#include "ui/LinesMimeData.h"

#include "ui/TextCodec.h"

namespace ui {
namespace {

const QString kPlainText = QStringLiteral("text/plain");

} // namespace

LinesMimeData::LinesMimeData(std::string bytes)
    : m_bytes(std::move(bytes))
{
}

bool LinesMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == QLatin1String(kLinesMimeType) || mimeType == kPlainText;
}

QStringList LinesMimeData::formats() const
{
    return {QString::fromLatin1(kLinesMimeType), kPlainText};
}

QVariant LinesMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    // The size is passed explicitly, so zero bytes within the lines are kept.
    if (mimeType == QLatin1String(kLinesMimeType))
        return QByteArray(m_bytes.data(), static_cast<qsizetype>(m_bytes.size()));
    if (mimeType != kPlainText)
        return {};
    const QString text = DecodedLine(m_bytes);
    // A request for a byte array gets the plain text as UTF-8, whatever the active code page.
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}

} // namespace ui
