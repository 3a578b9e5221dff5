#include "ui/ChosenFileName.h"

#include "platform/DirectoryListing.h"
#include "ui/TextCodec.h"

#include <QFile>
#include <QStringList>

namespace ui {
namespace {

// The name in folder (a path ending in a slash, or empty for the current directory) that Qt
// shows as `shown`; the name that exists as typed comes first.
std::string NameShownAs(const std::string& folder, const QString& shown)
{
    std::string typed = ToFileName(shown);
    if (platform::TypeOfPath(folder + typed, false) != platform::FileType::Unknown)
        return typed;
    platform::DirectoryListing listing;
    if (!listing.Read(folder.empty() ? std::string(".") : folder, true, false))
        return typed;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string_view name = listing.Name(i);
        if (QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())))
            == shown)
            return std::string(name);
    }
    return typed;
}

} // namespace

std::string ChosenFileName(const QString& chosen)
{
    if (!chosen.contains(QChar::ReplacementCharacter))
        return ToFileName(chosen);
    std::string path;
    const QStringList parts = chosen.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        const QString& part = parts[i];
        path += part.contains(QChar::ReplacementCharacter) ? NameShownAs(path, part)
                                                          : ToFileName(part);
    }
    return path;
}

} // namespace ui
