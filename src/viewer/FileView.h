#pragma once

#include "text/TextBuf.h"
#include "text/ui/Doc.h"
#include "viewer/ViewLayout.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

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
// the bytes before them.
class CFileView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // What the view notifies its owner of: a word was picked and marked.
    static constexpr int kWordPicked = 100;

    explicit CFileView(QWidget* parent = nullptr);
    ~CFileView() override;

    // The document whose text buffer the view shows; it must outlive the view.
    void SetDocument(CDoc* document);
    CDoc* GetDocument() const { return m_document; }
    // Null when no document is set or it has no buffer (no file opened yet).
    text::CTextBuf* GetTextBuf() const;

    // Shows a newly loaded file from the given first line; the selection, the mark and the
    // last find position are reset. Always true.
    bool ShowFile(const std::string& path, text::LineIndex first);
    // Takes a new screen font, or with none the metrics of the current one.
    void SetDisplayFont(const QFont* font);
    // The line-number gutter and the print settings. Does not repaint.
    void SetDisplayOptions(bool lineNumbers, float leftMargin, bool header, int wrapColumn);
    void SetNotifyTarget(int notifyId, QObject* owner);

    text::LineIndex GetFirstLine() const { return m_firstLine; }
    // Writes the selected lines, or every line when none is selected, to the file
    // (FileViewSave.cpp). False when there is no buffer or the file cannot be written, with the system's reason
    // in *reason when one is asked for.
    bool SaveLines(const std::string& path, std::string* reason = nullptr) const;
    text::LineIndex GetLineCount() const { return m_lineCount; }
    void LoadVisibleLines();
    // Scrolls n lines (negative: up); one or two lines move the pixels and paint the rows
    // uncovered, more repaint the view.
    void ScrollLines(text::LineIndex n);
    // Scrolls n character widths (negative: left); there is no limit to the right.
    void ScrollColumns(int n);
    // The step every change of the buffer's lines ends with: show from the given first line,
    // without selection.
    void ReloadAfterEdit(text::LineIndex first);

    // Marks the first occurrence of `text` in the line (upper-cased first unless matchCase)
    // as found; an empty text only removes the old mark. False when nothing was to be marked.
    bool MarkText(std::string_view lineText, std::string_view text, text::LineIndex line,
        int column, bool matchCase);
    void ClearMark();
    // The marked text, or none.
    const std::string* GetMarkedText() const { return m_markText ? &*m_markText : nullptr; }
    void NotifyOwner(int code);
    // Picks the word at the point (viewport coordinates), marks it and notifies the owner
    // with kWordPicked, whether or not there was a word.
    void OnLButtonDblClk(QPoint point);

    const std::string& GetFileName() const { return m_fileName; }
    bool GetLineNumbers() const { return m_lineNumbers; }
    float GetLeftMargin() const { return m_leftMargin; }
    bool GetHeader() const { return m_header; }
    int GetWrapColumn() const { return m_wrapColumn; }
    const QFont& GetScreenFont() const { return m_screenFont; }
    const std::optional<QFont>& GetFontDescription() const { return m_fontDescription; }
    int GetRows() const { return m_rows; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetCharWidth() const { return m_charWidth; }
    int GetGutterWidth() const { return m_gutterWidth; }
    int GetTextOrigin() const { return m_textOrigin; }
    int GetHorizontalOffset() const { return m_horizontalOffset; }
    const std::vector<std::string_view>& GetVisibleLines() const { return m_visibleLines; }
    text::LineIndex GetMarkLine() const { return m_markLine; }
    int GetMarkStart() const { return m_markStart; }
    int GetMarkEnd() const { return m_markEnd; }
    // The width in pixels of the decoded text of the line's first `bytes` bytes.
    int TextWidth(std::string_view line, std::size_t bytes) const;

signals:
    // The view's notification to its owner (SetNotifyTarget), sent at once.
    void Notify(int notifyId, int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnVScroll(int action);
    void OnHScroll(int action);
    void SetVerticalPosition();
    void SetHorizontalPosition();
    void ResetSelection();
    void TakeLineCount();
    void PaintGutter(QPainter& painter, const QRect& update, viewer::RowSpan rows);
    void PaintText(QPainter& painter, const QRect& update, viewer::RowSpan rows);
    void PaintMark(QPainter& painter);
    QRect MarkRect() const;
    int RowTop(int row) const { return row * m_lineHeight; }

    QPointer<CDoc> m_document; // the frame may destroy the document before its view
    text::LineIndex m_lineCount = 1;
    std::string m_fileName;
    std::optional<QFont> m_fontDescription; // what the screen font was made from, if given
    QFont m_screenFont;
    bool m_lineNumbers = false;
    bool m_header = false;
    float m_leftMargin = 0.0f;
    int m_wrapColumn = 0;
    int m_lineHeight = 1;
    int m_ascent = 0;
    int m_charWidth = 1;
    int m_rows = 0;
    std::vector<std::string_view> m_visibleLines; // not owned: views into the text buffer
    std::vector<QString> m_visibleText;           // the same lines decoded for drawing
    text::LineIndex m_firstLine = 0;
    int m_gutterWidth = 0;
    int m_textOrigin = 0;
    text::LineIndex m_lastFoundLine = 0;
    std::optional<std::string> m_markText;
    text::LineIndex m_markLine = 0;
    int m_markStart = 0;
    int m_markEnd = 0;
    int m_horizontalOffset = 0;
    bool m_selection = false;
    text::LineIndex m_anchorLine = 0;
    text::LineIndex m_endLine = 0;
    int m_notifyId = 0;
    QPointer<QObject> m_notifyOwner;
    QPoint m_wheelRest; // wheel movement short of a whole notch
};
