#include "viewer/FileView.h"

#include "document/Doc.h"
#include "ui/TextCodec.h"
#include "viewer/ClipboardCommands.h"
#include "viewer/FindReplace.h"
#include "viewer/PrintCommands.h"
#include "viewer/RecordCommands.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace viewer {

CFileView::CFileView(QWidget* parent)
    : QAbstractScrollArea(parent), m_screenFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont)),
      m_findReplace(std::make_unique<viewer::FindReplace>(*this)),
      m_clipboardCommands(std::make_unique<viewer::ClipboardCommands>(*this)),
      m_printCommands(std::make_unique<viewer::PrintCommands>(*this)),
      m_recordCommands(std::make_unique<viewer::RecordCommands>(*this))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setRange(0, viewer::kScrollRange);
        bar->setPageStep(0);
    }
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CFileView::OnVScroll);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &CFileView::OnHScroll);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    SetDisplayFont(nullptr);
}

CFileView::~CFileView() = default;

void CFileView::SetDocument(document::CDoc* document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        connect(m_document, &document::CDoc::ShowFileRequested, this, &CFileView::ShowFile);
        connect(m_document, &document::CDoc::ContentsDeleted, this, &CFileView::LoadVisibleLines);
        connect(m_document, &document::CDoc::linesChanged, this, &CFileView::OnLinesChanged);
    }
    LoadVisibleLines();
}

text::CTextBuf* CFileView::GetTextBuf() const
{
    return m_document ? m_document->GetTextBuf() : nullptr;
}

void CFileView::SetViewHost(viewer::ViewHost host)
{
    m_viewHost = std::move(host);
}

bool CFileView::IsWindowBusy() const
{
    return m_viewHost.isBusy && m_viewHost.isBusy();
}

void CFileView::SetHighlightMatches(bool on)
{
    m_highlightMatches = on;
    viewport()->update();
}

bool CFileView::ShowFile(const std::string& path, text::LineIndex first)
{
    m_fileName = path;
    StopAutoScroll();
    ResetSelection();
    m_markText.reset();
    m_findReplace->OnFileShown();
    m_following = false;
    m_firstLine = first;
    TakeLineCount();
    LoadVisibleLines();
    m_horizontalOffset = 0;
    viewport()->update();
    SetVerticalPosition();
    SetHorizontalPosition();
    setFocus();
    return true;
}

void CFileView::SetDisplayFont(const QFont* font)
{
    if (font) {
        m_screenFont = *font;
        m_fontDescription = *font;
    }
    const QFontMetrics metrics(m_screenFont, viewport());
    m_lineHeight = std::max(metrics.height(), 1);
    m_ascent = metrics.ascent();
    m_charWidth = std::max(metrics.averageCharWidth(), 1);
    m_rows = viewport()->height() / m_lineHeight;
    if (GetTextBuf())
        LoadVisibleLines();
    m_gutterWidth = GutterWidth(metrics);
    m_textOrigin = m_printSettings.lineNumbers ? m_gutterWidth : 0;
    viewport()->update();
}

// Room for the file's largest number in the font's widest digits, and a gap: in a proportional
// font digits can be wider than the average character, and as many average widths would cut
// the last digit of line 760001.
int CFileView::GutterWidth(const QFontMetrics& metrics) const
{
    const int digits = viewer::GutterDigits(m_lineCount);
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QString(digits, QLatin1Char(digit))));
    return widest + GutterGap();
}

int CFileView::GutterGap() const
{
    return std::max(m_charWidth / 2, 2);
}

void CFileView::SetDisplayOptions(const viewer::PrintSettings& settings)
{
    m_printSettings = settings;
    m_textOrigin = m_printSettings.lineNumbers ? m_gutterWidth : 0;
}

void CFileView::LoadVisibleLines()
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (!buffer) {
        // The lines fetched before belong to a buffer that is gone.
        m_visibleLines.clear();
        m_visibleText.clear();
        m_widestVisible = 0;
        return;
    }
    buffer->GetLines(m_firstLine, m_rows, m_visibleLines);
    m_linesRevision = buffer->GetRevision();
    m_visibleText.resize(m_visibleLines.size());
    m_widestVisible = 0;
    for (std::size_t i = 0; i < m_visibleLines.size(); ++i) {
        const std::string_view line = m_visibleLines[i];
        m_widestVisible = std::max(m_widestVisible, line.size());
        if (line.size() <= viewer::kWideLineBytes)
            ui::DecodeLine(line, m_visibleText[i]);
        else
            m_visibleText[i].clear(); // drawn from its window at each paint
    }
    // The bar's range follows the widest visible line.
    SetHorizontalPosition();
}

void CFileView::ReloadAfterEdit(text::LineIndex first)
{
    ResetSelection();
    m_findReplace->OnViewReloaded();
    TakeLineCount();
    m_firstLine = std::clamp<text::LineIndex>(first, 0, m_lineCount - 1);
    m_horizontalOffset = 0;
    LoadVisibleLines();
    viewport()->repaint();
    SetVerticalPosition();
    SetHorizontalPosition();
    emit reloaded();
}

void CFileView::ShowFromLineBefore(text::LineIndex line)
{
    ReloadAfterEdit(line > 0 ? line - 1 : 0);
}

// Lines inserted or removed move the lines after them, so the view starts over from the line
// before the change; lines changed in place, or added at the end (a file that grew), are
// fetched and painted again where the view stands, its selection and find position kept, or
// at the end while the view follows.
void CFileView::OnLinesChanged(const text::LineChange& change)
{
    if (change.renumbered) {
        if (m_markText && m_markLine >= change.first)
            ClearMark(); // its line may be another now
        ShowFromLineBefore(change.first);
        return;
    }
    TakeLineCount();
    if (m_following)
        ScrollToFollow();
    LoadVisibleLines();
    RemarkChangedLine(change);
    viewport()->repaint();
    SetVerticalPosition();
}

// A mark on a line changed in place moves to where its text now stands in the line, or goes.
void CFileView::RemarkChangedLine(const text::LineChange& change)
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (!m_markText || m_markLine < change.first || m_markLine > change.last || !buffer)
        return;
    const std::string text = *m_markText;
    if (const std::string_view* line = buffer->GetLinePos(m_markLine))
        MarkText(*line, text, m_markLine, m_markMatchCase);
    else
        ClearMark();
}

// The views of lines fetched before an edit may point at text the edit freed; a paint that
// comes before the document's notice (inside an edit group) fetches them again first.
void CFileView::RefetchStaleLines()
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer && buffer->GetRevision() != m_linesRevision) {
        TakeLineCount();
        LoadVisibleLines();
    }
}

void CFileView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_rows = viewport()->height() / m_lineHeight;
    if (GetTextBuf())
        LoadVisibleLines();
}

void CFileView::ResetSelection()
{
    SetSelection(viewer::LineSelection());
}

void CFileView::SetSelection(const viewer::LineSelection& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

// A count with another number of digits than before widens or narrows the gutter.
void CFileView::TakeLineCount()
{
    const text::CTextBuf* buffer = GetTextBuf();
    const text::LineIndex count = buffer ? buffer->GetLineCount() : 0;
    const int digits = viewer::GutterDigits(m_lineCount);
    m_lineCount = count > 0 ? count : 1;
    if (viewer::GutterDigits(m_lineCount) == digits)
        return;
    m_gutterWidth = GutterWidth(QFontMetrics(m_screenFont, viewport()));
    m_textOrigin = m_printSettings.lineNumbers ? m_gutterWidth : 0;
}

} // namespace viewer
