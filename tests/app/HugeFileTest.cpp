// A file far larger than the memory the program may use, opened in the window: a sparse file
// of 5 GiB (sizes and offsets beyond 32 bits) in an address space that leaves about 1 GiB.
#include "FrameFixture.h"

#include "app/status/StsMtr.h"
#include "guisupport/ModalAnswer.h"
#include "platform/Hooks.h"
#include "support/Sanitizers.h"
#include "text/TextBuf.h"
#include "document/Doc.h"
#include "ui/AppTitle.h"
#include "viewer/FileView.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kFileSize = 5ULL << 30;
constexpr std::uint64_t kHeadroom = 1ULL << 30;

std::uint64_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The process's address space limited to what it uses now and the headroom, for as long as the
// object lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::uint64_t headroom)
    {
        ::getrlimit(RLIMIT_AS, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = AddressSpaceInUse() + headroom;
        m_set = ::setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool IsSet() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

class HugeFileTest : public FrameTest {
protected:
    void TearDown() override { platform::SetNoticeHook({}); }
};

// Shown as far as memory allows (rows of 80 bytes: the NUL bytes make it binary), with "Out of
// Memory" and where the load stopped, and the window goes on working: it paints, scrolls to
// the last row it holds, and opens the next file.
TEST_F(HugeFileTest, ASparseFileOf5GiBIsShownAsFarAsMemoryAllows)
{
    if (testsupport::kSanitizerNeedsAddressSpace)
        GTEST_SKIP() << "a sanitizer cannot run in a limited address space";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string sparse = QFile::encodeName(dir.filePath("sparse.dat")).toStdString();
    std::ofstream(sparse, std::ios::binary) << "HEAD";
    if (::truncate(sparse.c_str(), static_cast<off_t>(kFileSize)) != 0)
        GTEST_SKIP() << "no file of 5 GiB here: " << std::strerror(errno);
    struct stat info {};
    ASSERT_EQ(::stat(sparse.c_str(), &info), 0);
    if (static_cast<std::uint64_t>(info.st_blocks) * 512 > (64ULL << 20))
        GTEST_SKIP() << "the file system holds no sparse files: the file takes its whole size";
    const std::string small = QFile::encodeName(dir.filePath("small.txt")).toStdString();
    std::ofstream(small, std::ios::binary) << "one\ntwo\n";

    // Notices in a message box over the window, as the program shows them.
    platform::SetNoticeHook([this](std::string_view text) {
        QMessageBox::warning(frame.get(), ui::kAppTitle, QString::fromUtf8(text.data(), text.size()));
    });
    const AddressSpaceLimit limit(kHeadroom);
    ASSERT_TRUE(limit.IsSet());
    QString notice;
    // The notice comes once memory is full, which takes seconds on a busy machine.
    guisupport::AnswerNextModal(
        [&notice](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            notice = box->text();
            box->accept();
        },
        60000);
    ASSERT_TRUE(frame->Open({sparse}));
    EXPECT_EQ(notice, QStringLiteral("Out of Memory"));

    const text::CTextBuf* buffer = frame->GetActiveDocument()->GetTextBuf();
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->IsText());
    EXPECT_EQ(buffer->GetLoadEnd(), text::CTextBuf::LoadEnd::OutOfMemory);
    const text::LineIndex rows = buffer->GetLineCount();
    EXPECT_GT(rows, 1000);
    EXPECT_LT(static_cast<std::uint64_t>(rows), kFileSize / text::CTextBuf::kRowLength);
    EXPECT_EQ(buffer->GetLoadEndOffset(), static_cast<std::uint64_t>(rows) * text::CTextBuf::kRowLength);
    EXPECT_EQ(*buffer->GetLinePos(0), "HEAD" + std::string(76, ' '));
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(),
              QStringLiteral("Load stopped at line %1, byte %2: out of memory")
                  .arg(rows + 1)
                  .arg(buffer->GetLoadEndOffset()));

    viewer::CFileView* view = frame->GetFileView();
    view->ScrollLines(rows);
    frame->UpdateIdleState();
    EXPECT_TRUE(frame->GetPositionText().endsWith(QStringLiteral("/%1]").arg(rows)))
        << frame->GetPositionText().toStdString();
    EXPECT_FALSE(frame->grab().isNull());

    ASSERT_TRUE(frame->Open({small}));
    EXPECT_EQ(frame->GetActiveDocument()->GetTextBuf()->GetLineCount(), 2);
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), QStringLiteral("Ready"));
}

} // namespace
