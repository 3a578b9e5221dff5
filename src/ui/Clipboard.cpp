/*
 * Moves bytes, rather than Unicode text, between the program and the system clipboard. Reading
 * tries the most exact source first: the LinesMimeData object itself, then the bytes under its
 * MIME type, then plain text encoded to the code page. Writing builds a new mime object and hands
 * it to Qt, so nothing is kept here between calls.
 */
#include "ui/Clipboard.h"

#include "ui/FileUrls.h"
#include "ui/LinesMimeData.h"
#include "ui/TextCodec.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {
namespace {

const QMimeData* ClipboardData()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

bool HoldsLines(const QMimeData& data)
{
    return data.hasFormat(QLatin1String(LinesMimeData::kLinesMimeType));
}

} // namespace

bool ClipboardHoldsText()
{
    const QMimeData* data = ClipboardData();
    // Asks for the same formats that ClipboardBytes reads, so the two agree while the contents
    // stay the same.
    return data != nullptr && (HoldsLines(*data) || data->hasText());
}

bool ClipboardHoldsData()
{
    const QMimeData* data = ClipboardData();
    return data != nullptr && !data->formats().isEmpty();
}

// Our own lines are read without a copy through the platform when this process put them there;
// lines of another Trawlix come as our MIME type's bytes.
std::optional<std::string> ClipboardBytes()
{
    const QMimeData* data = ClipboardData();
    if (data == nullptr)
        return std::nullopt;
    if (const auto* lines = qobject_cast<const LinesMimeData*>(data))
        return std::string(lines->Bytes());
    if (HoldsLines(*data))
        return data->data(QLatin1String(LinesMimeData::kLinesMimeType)).toStdString();
    if (data->hasText())
        return ToCodePage(data->text());
    return std::nullopt;
}

void PutOnClipboard(std::string bytes)
{
    // The clipboard takes ownership of the object, so it must be on the heap and is not deleted
    // here.
    QGuiApplication::clipboard()->setMimeData(new LinesMimeData(std::move(bytes)),
        QClipboard::Clipboard);
}

void EmptyClipboard()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void PutPathsOnClipboard(const std::vector<std::string>& paths)
{
    std::string text;
    std::string urls;
    for (const std::string& path : paths) {
        if (!text.empty())
            text += '\n';
        text += path;
        urls += FileUrl(path);
        // In text/uri-list a CR LF ends each line, the last one too.
        urls += "\r\n";
    }
    auto* data = new QMimeData;
    data->setText(FromFileName(text));
    data->setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(urls));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace ui
