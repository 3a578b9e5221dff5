#pragma once

#include "text/TextBuf.h"
#include "document/Doc.h"
#include "viewer/ViewHost.h"
#include "viewer/MatchHighlighter.h"
#include "viewer/LineSelection.h"
#include "viewer/PrintSettings.h"
#include "viewer/ViewLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;
class QPainter;

namespace ui {
class CommandMap;
}
namespace viewer {

class ClipboardCommands;
class FindReplace;
class PrintCommands;
class RecordCommands;

// The read-only viewer of the open file: one line per row in one font, an optional grey strip
// of line numbers at the left, vertical scrolling by whole lines and horizontal scrolling by
// pixels. It keeps only the visible lines: views into the document's text buffer for rows
// first .. first + rows (the last fills the partly visible band at the bottom) and their
// decoded text, so painting and scrolling cost the same in any size of file.
//
// Once a file has been shown, the line count is at least 1 and the first line lies in
// 0 .. line count - 1. The visible lines are fetched again (LoadVisibleLines) after every
// change of the buffer, of the first line or of the number of rows.
//
// Columns are byte positions in a line; pixel positions are measured on the decoded text of
// the bytes before them. A line longer than viewer::kWideLineBytes is drawn and measured only
// in the window of its bytes at the horizontal offset (viewer::WideLineWindow), so a line of
// any length paints and scrolls as fast as a short one; the horizontal bar then covers the
// widest visible line (viewer::WideBar).
//
// The view keeps the layout, painting, scrolling, the selection and the found-text mark; the
// commands on its lines are objects it owns beside it: find and replace (FindReplace), the
// clipboard (ClipboardCommands), the record tools (RecordCommands) and printing
// (PrintCommands, each job drawn by a PrintPainter).
class CFileView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CFileView(QWidget* parent = nullptr);
    ~CFileView() override;

    // The document whose text buffer the view shows; it must outlive the view.
    void SetDocument(document::CDoc* document);
    document::CDoc* GetDocument() const { return m_document; }
    // Null when no document is set or it has no buffer (no file opened yet).
    text::CTextBuf* GetTextBuf() const;

    // Shows a newly loaded file from the given first line; the selection, the mark and the
    // last find position are reset. Always true.
    bool ShowFile(const std::string& path, text::LineIndex first);
    // Takes a new screen font, or with none the metrics of the current one.
    void SetDisplayFont(const QFont* font);
    // The line-number gutter and the print settings. Does not repaint.
    void SetDisplayOptions(const viewer::PrintSettings& settings);
    // Registers the commands that act on the shown lines (the selection's own and those of
    // the command objects) and their enable rules in the map that the frame routes to first
    // (FileViewCommands.cpp).
    void RegisterCommands(ui::CommandMap& map);

    text::LineIndex GetFirstLine() const { return m_firstLine; }
    // Which lines SaveLines writes: the selected ones (every line when none is selected), or
    // every line.
    enum class SavedLines { Selected, All };
    // Writes the lines to the file, each with the line end given, as a job beside the window
    // with the host's meter (FileViewSave.cpp). False when there is no buffer or the file
    // cannot be written, with the system's reason in *reason when one is asked for.
    bool SaveLines(const std::string& path, std::string* reason = nullptr,
                   const text::LineEnds& ends = {}, SavedLines which = SavedLines::Selected) const;
    text::LineIndex GetLineCount() const { return m_lineCount; }

    // Copy, Append, Delete and Paste on the selected lines.
    viewer::ClipboardCommands& GetClipboardCommands() const { return *m_clipboardCommands; }

    void LoadVisibleLines();
    // Scrolls n lines (negative: up); one or two lines move the pixels and paint the rows
    // uncovered, more repaint the view.
    void ScrollLines(text::LineIndex n);
    // Scrolls n character widths (negative: left); there is no limit to the right.
    void ScrollColumns(std::int64_t n);
    // Shows from the given first line, without selection, after lines were inserted or removed
    // (the document's linesChanged notice brings it about) or where a command wants the view
    // to start over.
    void ReloadAfterEdit(text::LineIndex first);
    // The same from the line before the given one (from the first line for the first or none).
    void ShowFromLineBefore(text::LineIndex line);

    // Marks the first occurrence of `text` in the line from the byte `from` on (upper-cased
    // first unless matchCase) as found; an empty text only removes the old mark. False when
    // nothing was to be marked.
    bool MarkText(std::string_view lineText, std::string_view text, text::LineIndex line,
        bool matchCase, std::size_t from = 0);
    void ClearMark();
    // The marked text, or none.
    const std::string* GetMarkedText() const { return m_markText ? &*m_markText : nullptr; }
    // Picks the word at the point (viewport coordinates), marks it and sends wordPicked, whether or not there was a word.
    void OnLButtonDblClk(QPoint point);

    // Scrolls the line to the top, as far as scrolling allows, and when it is shown marks the
    // first occurrence of the text in it from the byte `from` on (an empty text: no mark); a
    // mark outside the shown columns of a wide line is scrolled to.
    void ShowMarked(text::LineIndex line, std::string_view text, bool matchCase,
        std::size_t from = 0);

    // Follow: while on, lines the file gains come into view at the bottom, as tail -f shows
    // them. A scroll that reaches the last line turns it on, one that leaves it turns it off;
    // a file newly shown starts without it. Turned on, the view goes to the end
    // (FileViewFollow.cpp).
    bool IsFollowing() const { return m_following; }
    void SetFollowing(bool on);

    // What the commands ask of the window around the view: its busy flag, the search criteria,
    // the meter.
    void SetViewHost(viewer::ViewHost host);
    const viewer::ViewHost& GetViewHost() const { return m_viewHost; }
    // The window around the view is busy (ViewHost::isBusy): the commands do nothing then.
    bool IsWindowBusy() const;
    // A file is shown (Close File shows none).
    bool IsFileOpen() const { return GetTextBuf() && !m_fileName.empty(); }
    // Highlight Matches: every match of the host's find text on the painted lines, on the
    // lighter shade of the highlight colour.
    void SetHighlightMatches(bool on);
    bool GetHighlightMatches() const { return m_highlightMatches; }

    // Find First, Find Next and Find/Replace, and where the last find stopped.
    viewer::FindReplace& GetFindReplace() const { return *m_findReplace; }

    // Set Record Length, Find / Delete and Column Search/Replace on the shown file.
    viewer::RecordCommands& GetRecordCommands() const { return *m_recordCommands; }

    // The selected lines (FileViewSelect.cpp). A press selects the line under the pointer, a
    // drag moves the selection's end with it, and while the pointer is above or below the view
    // the view scrolls two lines every 100 ms and the end moves with it.
    const viewer::LineSelection& GetSelection() const { return m_selection; }
    void OnLButtonDown(QPoint point, bool shift = false);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);
    // One auto-scroll step: two lines towards the pointer, the selection's end with them.
    void OnAutoScrollStep();
    bool IsAutoScrolling() const { return m_autoScrollTimer.isActive(); }
    // Escape, Space and the movement keys, Shift extending the selection with the movement
    // keys; false for a key the view leaves to the scroll area.
    bool OnKeyDown(int key, bool shift);
    // Scrolls the first selected line to the top row, as far as scrolling allows; nothing
    // without a selection.
    void OnGotoSelection();

    // Print, Print Preview and Print Selected Lines on the view's lines.
    viewer::PrintCommands& GetPrintCommands() const { return *m_printCommands; }

    const std::string& GetFileName() const { return m_fileName; }
    bool GetLineNumbers() const { return m_printSettings.lineNumbers; }
    const viewer::PrintSettings& GetPrintSettings() const { return m_printSettings; }
    const QFont& GetScreenFont() const { return m_screenFont; }
    const std::optional<QFont>& GetFontDescription() const { return m_fontDescription; }
    int GetRows() const { return m_rows; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetCharWidth() const { return m_charWidth; }
    int GetGutterWidth() const { return m_gutterWidth; }
    int GetTextOrigin() const { return m_textOrigin; }
    std::int64_t GetHorizontalOffset() const { return m_horizontalOffset; }
    const std::vector<std::string_view>& GetVisibleLines() const { return m_visibleLines; }
    text::LineIndex GetMarkLine() const { return m_markLine; }
    std::int64_t GetMarkStart() const { return m_markStart; }
    std::int64_t GetMarkEnd() const { return m_markEnd; }
    // Where the line's byte `bytes` is drawn, in pixels from the text origin: the width of the
    // decoded text of the bytes before it. In a wide line the window shown at the horizontal
    // offset is measured from its first byte's column, and each byte outside it counts one
    // character width.
    std::int64_t TextWidth(std::string_view line, std::size_t bytes) const;
    // The horizontal bar's mapping while the widest visible line is wider than 4096 columns.
    const std::optional<viewer::WideBar>& GetWideBar() const { return m_wideBar; }

signals:
    // A double-click picked a word and marked it (GetMarkedText; none when there was no word).
    void wordPicked();
    // The selection was marked, moved or cleared.
    void selectionChanged();
    // The view started over after an edit (ReloadAfterEdit): its first line and line count may
    // be new.
    void reloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnLinesChanged(const text::LineChange& change);
    void RemarkChangedLine(const text::LineChange& change);
    std::int64_t Overhang(std::string_view text) const;
    void RefetchStaleLines();
    void OnVScroll(int action);
    void OnHScroll(int action);
    void SetVerticalPosition();
    void SetHorizontalPosition();
    void ResetSelection();
    void RevealWideMark();
    int TextColumns() const;
    void SetSelection(const viewer::LineSelection& selection);
    // Changes a copy of the selection and takes it, telling of a change.
    template <typename Change>
    void EditSelection(Change change)
    {
        viewer::LineSelection selection = m_selection;
        change(selection);
        SetSelection(selection);
    }
    void StopAutoScroll();
    text::LineIndex LineAt(int y) const { return m_firstLine + y / m_lineHeight; }
    void RepaintRows(text::LineIndex from, text::LineIndex to);
    void TakeLineCount();
    // Follow's rules: after a scroll, and after lines changed (FileViewFollow.cpp).
    void FollowAfterScroll();
    void ScrollToFollow();
    void PaintGutter(QPainter& painter, const QRect& update, viewer::RowSpan rows);
    int GutterWidth(const QFontMetrics& metrics) const;
    // The space between the numbers and the strip's edge.
    int GutterGap() const;
    void PaintText(QPainter& painter, const QRect& update, viewer::RowSpan rows);
    void PaintMark(QPainter& painter);
    void DrawRowText(QPainter& painter, int row);
    viewer::ByteWindow ShownWindow(std::string_view line) const;
    std::int64_t TextLeft() const;
    bool PaintMatches(QPainter& painter, int row);
    QRect MarkRect() const;
    int RowTop(int row) const { return row * m_lineHeight; }

    QPointer<document::CDoc> m_document; // the frame may destroy the document before its view
    text::LineIndex m_lineCount = 1;
    std::string m_fileName;
    std::optional<QFont> m_fontDescription; // what the screen font was made from, if given
    QFont m_screenFont;
    viewer::PrintSettings m_printSettings;
    int m_lineHeight = 1;
    int m_ascent = 0;
    int m_charWidth = 1;
    int m_rows = 0;
    std::vector<std::string_view> m_visibleLines; // not owned: views into the text buffer
    std::vector<QString> m_visibleText;           // the same lines decoded (not the wide ones)
    std::size_t m_widestVisible = 0;              // bytes of the longest of them
    std::optional<viewer::WideBar> m_wideBar;
    QString m_windowText;                         // reused: a wide line's window decoded
    std::uint64_t m_linesRevision = 0;            // the buffer's revision they were fetched at
    text::LineIndex m_firstLine = 0;
    int m_gutterWidth = 0;
    int m_textOrigin = 0;
    viewer::ViewHost m_viewHost;
    bool m_highlightMatches = false;
    viewer::MatchHighlighter m_highlighter;
    std::optional<std::string> m_markText;
    text::LineIndex m_markLine = 0;
    std::int64_t m_markStart = 0;
    std::int64_t m_markEnd = 0;
    bool m_markMatchCase = false;
    std::size_t m_markColumn = 0; // the mark's bytes in its line, for a wide line's window
    std::size_t m_markColumnEnd = 0;
    std::int64_t m_horizontalOffset = 0;
    viewer::LineSelection m_selection;
    bool m_dragging = false;
    QPoint m_lastMouse;
    text::LineIndex m_previousEnd = 0;  // the end line at the last repaint of a drag
    bool m_autoScrollRepainted = false; // repainted once since the pointer left the view
    QBasicTimer m_autoScrollTimer;
    QPoint m_wheelRest; // wheel movement short of a whole notch
    bool m_following = false;
    std::unique_ptr<viewer::FindReplace> m_findReplace;
    std::unique_ptr<viewer::ClipboardCommands> m_clipboardCommands;
    std::unique_ptr<viewer::PrintCommands> m_printCommands;
    std::unique_ptr<viewer::RecordCommands> m_recordCommands;
};

} // namespace viewer
