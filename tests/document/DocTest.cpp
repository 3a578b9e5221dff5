/*
 * Drives a CDoc through opening, replacing and closing files, and checks its text buffer, title,
 * path name and signals. GoogleTest builds a new fixture for each test, so every test starts with
 * a document that has opened nothing. Files come from Write, and signal spies are attached before
 * the call they watch, because they record only what is emitted afterwards.
 */
#include "document/Doc.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DocTest : public testing::Test {
protected:
    std::string Write(const char* name, const std::string& bytes)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // The path goes back as the file system's bytes, the form OnOpenDocument takes. The QFile
        // closes on return, so the contents are written out before the caller opens the path.
        return QFile::encodeName(path).toStdString();
    }

    // Declared before m_doc and so destroyed after it: the folder outlives the document.
    QTemporaryDir m_dir;
    document::CDoc m_doc;
};

TEST_F(DocTest, NoBufferBeforeTheFirstFile)
{
    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.GetTextBuf(), nullptr);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocTest, OpeningLoadsTheFileAndShowsItFromTheTop)
{
    const std::string path = Write("a.txt", "one\r\ntwo\r\n");
    QSignalSpy shown(&m_doc, &document::CDoc::ShowFileRequested);
    QSignalSpy titled(&m_doc, &document::CDoc::TitleChanged);
    EXPECT_TRUE(m_doc.OnOpenDocument({path, 4}));
    ASSERT_NE(m_doc.GetTextBuf(), nullptr);
    EXPECT_EQ(m_doc.GetTextBuf()->GetLineCount(), 2);
    EXPECT_EQ(m_doc.GetTextBuf()->GetTabSize(), 4);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().at(1).value<text::LineIndex>(), 0);
    ASSERT_EQ(titled.count(), 1);
    EXPECT_EQ(m_doc.GetTitle(), QFile::decodeName(QByteArray::fromStdString(path)));
    EXPECT_EQ(m_doc.GetPathName(), path);
}

TEST_F(DocTest, OpeningAnotherFileReplacesTheBuffer)
{
    m_doc.OnOpenDocument({Write("a.txt", "one\n"), 8});
    // Attached after the first open, so only the replacement of a.txt is counted.
    QSignalSpy deleted(&m_doc, &document::CDoc::ContentsDeleted);
    m_doc.OnOpenDocument({Write("b.txt", "1\n2\n3\n"), 8});
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(m_doc.GetTextBuf()->GetLineCount(), 3);
}

TEST_F(DocTest, MissingFileStillCountsAsOpen)
{
    const std::string path = QFile::encodeName(m_dir.filePath("missing")).toStdString();
    // A failed load still returns true and leaves a buffer of no lines, titled with the path asked
    // for.
    EXPECT_TRUE(m_doc.OnOpenDocument({path, 8}));
    ASSERT_NE(m_doc.GetTextBuf(), nullptr);
    EXPECT_EQ(m_doc.GetTextBuf()->GetLineCount(), 0);
    EXPECT_EQ(m_doc.GetTitle(), QFile::decodeName(QByteArray::fromStdString(path)));
}

TEST_F(DocTest, ClosingLeavesAnEmptyTextBuffer)
{
    m_doc.OnOpenDocument({Write("a.txt", "one\n"), 8});
    m_doc.OnOpenDocument({"", 8});
    // Closing does not return to the state before the first file, where GetTextBuf gives null.
    ASSERT_NE(m_doc.GetTextBuf(), nullptr);
    EXPECT_EQ(m_doc.GetTextBuf()->GetLineCount(), 0);
    EXPECT_TRUE(m_doc.GetTextBuf()->IsText());
    EXPECT_EQ(m_doc.GetTitle(), QStringLiteral("View"));
    EXPECT_EQ(m_doc.GetPathName(), "NONE");
}

TEST_F(DocTest, LinesFromNoFileAreShownUnderTheirTitle)
{
    m_doc.OnOpenDocument({Write("a.txt", "one\n"), 8});
    m_doc.ShowLines("SrchList", {"/a/x.txt", "/b/y.txt"});
    ASSERT_NE(m_doc.GetTextBuf(), nullptr);
    EXPECT_EQ(m_doc.GetTextBuf()->GetLineCount(), 2);
    EXPECT_EQ(m_doc.GetTitle(), QStringLiteral("SrchList"));
    EXPECT_EQ(m_doc.GetPathName(), "NONE");
}

} // namespace
