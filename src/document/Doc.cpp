#include "document/Doc.h"

#include "ui/Job.h"
#include "ui/TextCodec.h"

namespace document {

namespace {

const std::string kNoPathName = "NONE";
const QString kUntitled = QStringLiteral("View");

} // namespace

CDoc::CDoc(QObject* parent) : QObject(parent) {}

CDoc::~CDoc() = default;

bool CDoc::OnOpenDocument(const OpenRequest& request)
{
    DeleteContents();
    SetPathName(request.path);
    // The new buffer is loaded by a job and handed out only once its load is done: the window
    // goes on meanwhile, and a paint must not read lines that are still being added.
    auto buffer = std::make_unique<text::CTextBuf>();
    text::CTextBuf::LoadOptions options;
    options.maxLineLength = request.maxLineLength;
    options.encoding = request.encoding;
    options.longLineNoticeShown = false; // the window says which line, and where its limit is set
    ui::Job load(
        [&](text::Progress& progress) {
            buffer->Load(request.path, request.tabSize, options, &progress);
        },
        m_meter);
    load.Run();
    TakeBuffer(std::move(buffer));
    emit ShowFileRequested(request.path, 0);
    SetTitle(request.path.empty() ? kUntitled : ui::OneLineName(request.path));
    return true;
}

void CDoc::SetUndoLimit(std::size_t bytes)
{
    m_undoLimit = bytes;
    if (m_pTextBuf)
        m_pTextBuf->SetUndoLimit(bytes);
}

bool CDoc::IsModified() const
{
    return m_pTextBuf && m_pathName != kNoPathName && m_pTextBuf->IsModified();
}

void CDoc::TakeBuffer(std::unique_ptr<text::CTextBuf> buffer)
{
    buffer->SetUndoLimit(m_undoLimit);
    buffer->SetChangeListener(
        [this](const text::LineChange& change) { emit linesChanged(change); });
    m_pTextBuf = std::move(buffer);
}

void CDoc::ShowLines(const std::string& title, const std::vector<std::string>& lines)
{
    DeleteContents();
    SetPathName({});
    auto buffer = std::make_unique<text::CTextBuf>();
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    buffer->InsertLines(0, views);
    buffer->MarkSaved();
    TakeBuffer(std::move(buffer));
    emit ShowFileRequested(title, 0);
    SetTitle(ui::OneLineName(title));
}

QString CDoc::UntitledName()
{
    return kUntitled;
}

bool CDoc::OnNewDocument()
{
    DeleteContents();
    m_pathName.clear();
    return true;
}

void CDoc::DeleteContents()
{
    if (!m_pTextBuf)
        return;
    m_pTextBuf.reset();
    emit ContentsDeleted();
}

void CDoc::SetPathName(const std::string& path)
{
    m_pathName = path.empty() ? kNoPathName : path;
}

void CDoc::SetTitle(const QString& title)
{
    m_title = title;
    emit TitleChanged(m_title);
}

} // namespace document
