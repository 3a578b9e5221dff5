#include "app/files/RecentFiles.h"

#include "ui/TextCodec.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

namespace app {
namespace {

const QString kBookmarkNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kApplicationName = QStringLiteral("Trawlix");
// The command that opens a file of the list again: %u is its URI (GLib puts a path in place of
// %f unquoted, which a space would split).
const QString kApplicationExec = QStringLiteral("'trawlix %u'");
// Far more than a desktop's list holds; a larger file is left alone rather than read whole.
constexpr qint64 kMaxListSize = 64 << 20;

// file:// and the path's bytes, each but the unreserved ones and "/" percent-encoded, so a
// name that is not UTF-8 still names its file.
QString FileUri(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

// The times as GLib writes and reads them: ISO 8601 in UTC.
QString Stamp(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODateWithMs);
}

QDomElement ChildNamed(const QDomElement& parent, const QString& tag)
{
    return parent.firstChildElement(tag);
}

QDomElement ChildOrNew(QDomDocument& document, QDomElement parent, const QString& tag)
{
    QDomElement child = ChildNamed(parent, tag);
    if (child.isNull())
        child = parent.appendChild(document.createElement(tag)).toElement();
    return child;
}

QDomElement FindBookmark(const QDomElement& root, const QString& uri)
{
    for (QDomElement bookmark = root.firstChildElement(QStringLiteral("bookmark"));
         !bookmark.isNull(); bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark")))
        if (bookmark.attribute(QStringLiteral("href")) == uri)
            return bookmark;
    return {};
}

// GLib's reader knows the elements by these prefixes, so the root declares them.
void DeclareNamespaces(QDomElement root)
{
    if (!root.hasAttribute(QStringLiteral("xmlns:bookmark")))
        root.setAttribute(QStringLiteral("xmlns:bookmark"), kBookmarkNamespace);
    if (!root.hasAttribute(QStringLiteral("xmlns:mime")))
        root.setAttribute(QStringLiteral("xmlns:mime"), kMimeNamespace);
}

// This program among the entry's applications: its use counted, its time the latest.
void RecordApplication(QDomDocument& document, QDomElement bookmark, const QString& stamp)
{
    QDomElement info = ChildOrNew(document, bookmark, QStringLiteral("info"));
    QDomElement metadata = info.firstChildElement(QStringLiteral("metadata"));
    while (!metadata.isNull()
           && metadata.attribute(QStringLiteral("owner")) != QLatin1String("http://freedesktop.org"))
        metadata = metadata.nextSiblingElement(QStringLiteral("metadata"));
    if (metadata.isNull()) {
        metadata = info.appendChild(document.createElement(QStringLiteral("metadata"))).toElement();
        metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    }
    QDomElement applications =
        ChildOrNew(document, metadata, QStringLiteral("bookmark:applications"));
    QDomElement application = applications.firstChildElement(QStringLiteral("bookmark:application"));
    while (!application.isNull()
           && application.attribute(QStringLiteral("name")) != kApplicationName)
        application = application.nextSiblingElement(QStringLiteral("bookmark:application"));
    if (application.isNull()) {
        application = applications.appendChild(
            document.createElement(QStringLiteral("bookmark:application"))).toElement();
        application.setAttribute(QStringLiteral("name"), kApplicationName);
    }
    application.setAttribute(QStringLiteral("exec"), kApplicationExec);
    application.setAttribute(QStringLiteral("modified"), stamp);
    application.setAttribute(QStringLiteral("count"),
        application.attribute(QStringLiteral("count")).toInt() + 1);
}

QDomElement NewBookmark(QDomDocument& document, QDomElement root, const QString& uri,
                        const std::string& path, const QString& stamp)
{
    QDomElement bookmark = root.appendChild(document.createElement(QStringLiteral("bookmark")))
                               .toElement();
    bookmark.setAttribute(QStringLiteral("href"), uri);
    bookmark.setAttribute(QStringLiteral("added"), stamp);
    QDomElement metadata =
        ChildOrNew(document, bookmark, QStringLiteral("info"))
            .appendChild(document.createElement(QStringLiteral("metadata")))
            .toElement();
    metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    QDomElement type =
        metadata.appendChild(document.createElement(QStringLiteral("mime:mime-type"))).toElement();
    type.setAttribute(QStringLiteral("type"),
        QMimeDatabase().mimeTypeForFile(ui::FromFileName(path)).name());
    return bookmark;
}

bool Fail(const QString& path, const char* why)
{
    std::fprintf(stderr, "trawlix: the recently used files list %s %s\n", qPrintable(path), why);
    return false;
}

// The list as it stands, or a new one when there is none; false when it is no list to write
// over.
bool ReadList(const QString& path, QDomDocument& document)
{
    QFile file(path);
    if (!file.exists()) {
        document.setContent(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<xbel version=\"1.0\"/>\n"));
        return true;
    }
    if (!QFileInfo(path).isFile() || file.size() > kMaxListSize)
        return Fail(path, "is not a file of at most 64 MiB: it is left as it is");
    if (!file.open(QIODevice::ReadOnly))
        return Fail(path, "cannot be read");
    if (!document.setContent(&file) || document.documentElement().tagName() != "xbel")
        return Fail(path, "is not an XBEL file: it is left as it is");
    return true;
}

} // namespace

RecentFiles::RecentFiles()
    : RecentFiles(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + QStringLiteral("/recently-used.xbel"))
{
}

RecentFiles::RecentFiles(QString path) : m_path(std::move(path)) {}

bool RecentFiles::Add(const std::string& path, const QDateTime& when) const
{
    QDomDocument document;
    if (!ReadList(m_path, document))
        return false;
    QDomElement root = document.documentElement();
    DeclareNamespaces(root);
    const QString uri = FileUri(path);
    const QString stamp = Stamp(when);
    QDomElement bookmark = FindBookmark(root, uri);
    if (bookmark.isNull())
        bookmark = NewBookmark(document, root, uri, path, stamp);
    bookmark.setAttribute(QStringLiteral("modified"), stamp);
    bookmark.setAttribute(QStringLiteral("visited"), stamp);
    RecordApplication(document, bookmark, stamp);

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Replaced whole, so that a reader never sees half a list. It tells which files the user
    // opened: a list made here is its owner's alone.
    const bool made = !QFileInfo::exists(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toByteArray(2)) < 0
        || !file.commit())
        return Fail(m_path, "could not be written");
    if (made)
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace app
