// The desktop's recently used files: what Trawlix adds to recently-used.xbel, and what it
// keeps of what others wrote there.
#include "app/FrameFixture.h"
#include "app/files/RecentFiles.h"

#include "support/TempDir.h"

#include <QDomDocument>
#include <QFileInfo>

namespace {

// Two fixed UTC times keep the expected stamps exact. The 250 milliseconds show whether fractions
// reach the file.
const QDateTime kFirst = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.250Z"), Qt::ISODateWithMs);
const QDateTime kLater = QDateTime::fromString(QStringLiteral("2026-03-02T11:30:00.000Z"), Qt::ISODateWithMs);

// EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failure
// the caller gets an empty document, and its own checks then fail as well.
QDomDocument ReadXml(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&file));
    return document;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Compares href as a plain string, so the caller must give the percent-encoded form as it stands
// in the file. The first match counts.
QDomElement Bookmark(const QDomDocument& list, const QString& href)
{
    for (QDomElement each = list.documentElement().firstChildElement("bookmark"); !each.isNull();
         each = each.nextSiblingElement("bookmark"))
        if (each.attribute("href") == href)
            return each;
    // A null element stands for "not listed"; callers test it with isNull.
    return {};
}

// Finds the entry of one program inside a bookmark. A missing level gives a null element, on which
// the next step gives null again, so the chain needs no checks between. The prefixed names match
// as written because the document is read without namespace processing.
QDomElement Application(const QDomElement& bookmark, const QString& name)
{
    QDomElement each = bookmark.firstChildElement("info")
                           .firstChildElement("metadata")
                           .firstChildElement("bookmark:applications")
                           .firstChildElement("bookmark:application");
    // Ends either at the program's entry or at a null element, whose attributes read as empty
    // strings.
    while (!each.isNull() && each.attribute("name") != name)
        each = each.nextSiblingElement("bookmark:application");
    return each;
}

class RecentFilesTest : public ::testing::Test {
protected:
    // The list lies in a subfolder, and the first test below writes nothing there, so Add has to
    // cope with a list that does not exist yet.
    QString ListPath() const { return QString::fromStdString(dir.Join("share/recently-used.xbel")); }

    testsupport::TempDir dir;
};

TEST_F(RecentFilesTest, ANewListHoldsTheFileInTheDesktopsFormat)
{
    // The blank and the byte 0xe9, which is not valid UTF-8 on its own, both have to be escaped in
    // the address.
    const std::string file = dir.Write("my notes\xe9.txt", "text\n");
    const app::RecentFiles recent(ListPath());
    ASSERT_TRUE(recent.Add(file, kFirst));
    // Collects the group and other bits; the owner's bits are left out of the comparison.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(ListPath()).permissions() & others, QFile::Permissions()); // it tells what was opened

    const QDomDocument list = ReadXml(ListPath());
    const QDomElement root = list.documentElement();
    EXPECT_EQ(root.tagName(), "xbel");
    EXPECT_EQ(root.attribute("version"), "1.0");
    EXPECT_EQ(root.attribute("xmlns:bookmark"), "http://www.freedesktop.org/standards/desktop-bookmarks");
    EXPECT_EQ(root.attribute("xmlns:mime"), "http://www.freedesktop.org/standards/shared-mime-info");
    // Builds the expected address from raw bytes: the folder is percent-encoded with "/" kept, the
    // blank becomes %20 and 0xe9 becomes %E9. Going through Unicode would give another address for
    // the same file.
    const QString href = QStringLiteral("file://")
        + QString::fromLatin1(QByteArray::fromStdString(dir.Path()).toPercentEncoding("/"))
        + "/my%20notes%E9.txt";
    const QDomElement bookmark = Bookmark(list, href);
    // On failure the whole list is printed, as the address written is then the first thing to look
    // at.
    ASSERT_FALSE(bookmark.isNull()) << ReadBytes(ListPath()).toStdString();
    // A new entry starts with all three stamps at the time of the call; they part when the file is
    // added again.
    for (const char* stamp : {"added", "modified", "visited"})
        EXPECT_EQ(bookmark.attribute(stamp), "2026-03-01T10:00:00.250Z") << stamp;
    const QDomElement metadata = bookmark.firstChildElement("info").firstChildElement("metadata");
    EXPECT_EQ(metadata.attribute("owner"), "http://freedesktop.org");
    EXPECT_EQ(metadata.firstChildElement("mime:mime-type").attribute("type"), "text/plain");
    const QDomElement application = Application(bookmark, "Trawlix");
    // The single quotes belong to the attribute's value.
    EXPECT_EQ(application.attribute("exec"), "'trawlix %u'");
    EXPECT_EQ(application.attribute("modified"), "2026-03-01T10:00:00.250Z");
    EXPECT_EQ(application.attribute("count"), "1");
}

TEST_F(RecentFilesTest, WhatOthersWroteIsKeptAndAnEntryIsBroughtUpToDate)
{
    const std::string file = dir.Write("a.txt", "a\n");
    const QString href = QStringLiteral("file://") + QString::fromStdString(file);
    // The list starts with two bookmarks: a PDF known to Evince, and the test's own file known to
    // gedit but not yet to Trawlix. Adding the file must therefore extend an existing bookmark
    // with a new application entry.
    dir.Write("share/recently-used.xbel",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
        "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <bookmark href=\"file:///home/u/other.pdf\" added=\"2025-01-01T00:00:00Z\" "
        "modified=\"2025-01-01T00:00:00Z\" visited=\"2025-01-01T00:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/pdf\"/>"
        "<bookmark:groups><bookmark:group>Documents</bookmark:group></bookmark:groups>"
        "<bookmark:applications><bookmark:application name=\"Evince\" exec=\"&apos;evince %u&apos;\" "
        "modified=\"2025-01-01T00:00:00Z\" count=\"3\"/></bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "  <bookmark href=\"" + href.toStdString() + "\" added=\"2025-02-02T00:00:00Z\" "
        "modified=\"2025-02-02T00:00:00Z\" visited=\"2025-02-02T00:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
        "<bookmark:applications><bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
        "modified=\"2025-02-02T00:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "</xbel>\n");
    const app::RecentFiles recent(ListPath());
    // The first call creates the Trawlix entry with count 1, the second raises it to 2 and moves
    // its time to kLater.
    ASSERT_TRUE(recent.Add(file, kFirst));
    ASSERT_TRUE(recent.Add(file, kLater));

    const QDomDocument list = ReadXml(ListPath());
    // Still two: neither call appended a second bookmark for the same address.
    EXPECT_EQ(list.documentElement().elementsByTagName("bookmark").size(), 2);
    const QDomElement other = Bookmark(list, "file:///home/u/other.pdf");
    // The foreign bookmark keeps its stamps, its application count and its groups.
    EXPECT_EQ(other.attribute("visited"), "2025-01-01T00:00:00Z");
    EXPECT_EQ(Application(other, "Evince").attribute("count"), "3");
    EXPECT_EQ(other.elementsByTagName("bookmark:group").at(0).toElement().text(), "Documents");

    const QDomElement ours = Bookmark(list, href);
    // "added" keeps the time of the first entry, written by another program, while "visited"
    // follows the latest call.
    EXPECT_EQ(ours.attribute("added"), "2025-02-02T00:00:00Z");
    EXPECT_EQ(ours.attribute("visited"), "2026-03-02T11:30:00.000Z");
    // Opening the file in Trawlix does not count as a use of gedit.
    EXPECT_EQ(Application(ours, "gedit").attribute("count"), "1");
    EXPECT_EQ(Application(ours, "Trawlix").attribute("count"), "2");
    EXPECT_EQ(Application(ours, "Trawlix").attribute("modified"), "2026-03-02T11:30:00.000Z");
}

TEST_F(RecentFilesTest, AListThatIsNotXbelIsLeftAlone)
{
    const std::string file = dir.Write("a.txt", "a\n");
    // Well-formed XML with another root element, so the refusal must come from looking at the root
    // and not from a parse error.
    dir.Write("share/recently-used.xbel", "<html><body>not a list</body></html>\n");
    const QByteArray before = ReadBytes(ListPath());
    EXPECT_FALSE(app::RecentFiles(ListPath()).Add(file, kFirst));
    // The bytes are compared, not the parsed content, so even a rewrite with the same meaning
    // would be noticed.
    EXPECT_EQ(ReadBytes(ListPath()), before);
}

// Runs on the window's fixture to check that opening a file reaches the list with no call to Add
// by the test.
TEST_F(FrameTest, AFileOpenedGoesIntoTheDesktopsRecentFiles)
{
    const testsupport::TempDir dir;
    const std::string file = dir.Write("seen.txt", "x\n");
    // Takes away a list left by an earlier open, so that the entry found below comes from this
    // one. The result is not checked, as there may be no file to remove.
    QFile::remove(app::RecentFiles().FilePath());
    ASSERT_TRUE(frame->Open({file}));
    const QDomDocument list = ReadXml(app::RecentFiles().FilePath());
    EXPECT_FALSE(Bookmark(list, QStringLiteral("file://") + QString::fromStdString(file)).isNull());
}

} // namespace
