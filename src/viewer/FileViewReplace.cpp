// The find-and-replace dialog of CFileView: Find Next, Replace and Replace All, in passes over
// the file.
#include "viewer/FileView.h"

#include "ui/TextCodec.h"
#include "viewer/FindReplaceDlg.h"

#include <QApplication>
#include <QMessageBox>

namespace viewer {

namespace {

// What one press of a dialog button works with, as the dialog holds it.
struct ReplaceRequest {
    std::string find;
    std::string replacement;
    bool matchCase = false;
    bool wholeWords = false;
};

ReplaceRequest RequestOf(const CFindReplaceDlg& dialog)
{
    return {ui::ToCodePage(dialog.GetFindString()), ui::ToCodePage(dialog.GetReplaceString()),
        dialog.MatchCase(), dialog.MatchWholeWord()};
}

} // namespace

bool CFileView::CanFindReplace() const
{
    const text::CTextBuf* buffer = GetTextBuf();
    return buffer && buffer->IsText();
}

// Every Find/Replace opens a new dialog, with empty texts, or with the text and rules of the
// search that a file was opened at (ShowMatch); one still open stays open, and each
// dialog's buttons act with its own texts and boxes.
void CFileView::OnEditFindReplace()
{
    auto* dialog = new CFindReplaceDlg(
        m_openedAt ? ui::DecodedLine(m_openedAt->text) : QString(), QString(), this);
    if (m_openedAt)
        dialog->SetRules(m_openedAt->matchCase, m_openedAt->wholeWords);
    connect(dialog, &CFindReplaceDlg::requested, this,
        [this, dialog](CFindReplaceDlg::Request request) { OnFindReplace(*dialog, request); });
    m_findDialog = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool CFileView::OnFindReplace(const CFindReplaceDlg& dialog, CFindReplaceDlg::Request request)
{
    text::CTextBuf* buffer = GetTextBuf();
    if (!buffer)
        return false;
    SetMeter(5);
    const ReplaceRequest find = RequestOf(dialog);
    if (m_lastFoundLine < 0 || m_lastFoundLine >= m_lineCount - 1) {
        m_lastFoundLine = 0;
        m_lastFoundColumn = 0;
    }
    if (find.find.empty()) {
        SetMeter(0);
        return false;
    }
    switch (request) {
    case CFindReplaceDlg::Request::FindNext:
        if (!FindNext(find.find, find.matchCase, find.wholeWords, true))
            QApplication::beep();
        break;
    case CFindReplaceDlg::Request::Replace:
        ReplaceNext(find.find, find.replacement, find.matchCase, find.wholeWords);
        break;
    case CFindReplaceDlg::Request::ReplaceAll:
        ReplaceAll(find.find, find.replacement, find.matchCase, find.wholeWords);
        break;
    }
    SetMeter(0);
    return true;
}

// Replaces the text in the last found line, or in the next line that holds it, then finds and
// marks the next match; a beep when no line holds the text.
void CFileView::ReplaceNext(std::string_view find, std::string_view replacement, bool matchCase,
    bool wholeWords)
{
    text::CTextBuf* buffer = GetTextBuf();
    text::LineIndex line = m_lastFoundLine;
    std::size_t column = 0;
    if (!buffer->FindText(find, matchCase, line, column, wholeWords)) {
        QApplication::beep();
        return;
    }
    buffer->ReplaceFoundText(find, matchCase, wholeWords, line, column, replacement);
    FindNext(find, matchCase, wholeWords, true);
}

// Passes over the file from the last find on, each replacing the first match in every line
// that holds one; when matches are left after a pass (found from the second line on), the user
// is asked whether to make another pass. Ends with a beep.
void CFileView::ReplaceAll(std::string_view find, std::string_view replacement, bool matchCase,
    bool wholeWords)
{
    text::CTextBuf* buffer = GetTextBuf();
    if (!buffer)
        return;
    text::LineIndex line = m_lastFoundLine;
    std::size_t column = m_lastFoundColumn;
    if (line < 0 || line > m_lineCount) {
        line = 0;
        column = 0;
    }
    bool found = buffer->FindText(find, matchCase, line, column, wholeWords);
    while (found) {
        ReplaceAllPass(find, replacement, matchCase, wholeWords, line, column);
        m_lastFoundLine = 0;
        m_lastFoundColumn = 0;
        if (!FindNext(find, matchCase, wholeWords, false))
            break;
        line = m_lastFoundLine;
        column = m_lastFoundColumn;
        found = QMessageBox::question(this, QStringLiteral("Replace All Function"),
                    QStringLiteral("Reached End of File  - there are more strings to change\n"
                                   "Make another Pass?"),
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    QApplication::beep();
}

// One pass: replaces the match at line and column, then each next line's first match. The
// views hear of the pass's changes at its end, at once.
void CFileView::ReplaceAllPass(std::string_view find, std::string_view replacement,
    bool matchCase, bool wholeWords, text::LineIndex line, std::size_t column)
{
    text::CTextBuf* buffer = GetTextBuf();
    const text::CTextBuf::EditGroup pass(*buffer);
    while (true) {
        buffer->ReplaceFoundText(find, matchCase, wholeWords, line, column, replacement);
        if (!FindNext(find, matchCase, wholeWords, false))
            return;
        line = m_lastFoundLine;
        column = m_lastFoundColumn;
    }
}

} // namespace viewer
