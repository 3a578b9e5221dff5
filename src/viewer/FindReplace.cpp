#include "viewer/FindReplace.h"

#include "search/Matching.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QMessageBox>

namespace viewer {

namespace {

// A first text shorter than this is found and scrolled to but not marked.
constexpr std::size_t kShortestMarked = 2;

// The first text of a search text: what the view marks in the line found.
std::string FirstTextOf(std::string_view text)
{
    std::string first(text);
    std::string second;
    bool hasDistance = false;
    int distance = 0;
    search::ParseSearchText(first, second, hasDistance, distance);
    return first;
}

// What one press of a dialog button works with, as the dialog holds it.
struct ReplaceRequest {
    std::string find;
    std::string replacement;
    bool matchCase = false;
    bool wholeWords = false;
};

ReplaceRequest RequestOf(const FindReplaceDialog& dialog)
{
    return {ui::ToCodePage(dialog.GetFindString()), ui::ToCodePage(dialog.GetReplaceString()),
        dialog.MatchCase(), dialog.MatchWholeWord()};
}

} // namespace

FindReplace::FindReplace(CFileView& view) : m_view(view) {}

void FindReplace::RegisterCommands(ui::CommandMap& map)
{
    const auto whileAFileIsOpen = [this](ui::CmdUI& ui) { ui.Enable(m_view.IsFileOpen()); };
    map.On(ui::id::kFindFirst, [this] { OnFindFirst(); });
    map.OnUpdate(ui::id::kFindFirst, whileAFileIsOpen);
    map.On(ui::id::kFindNext, [this] { OnFindNext(); });
    map.OnUpdate(ui::id::kFindNext, whileAFileIsOpen);
    map.On(ui::id::kEditReplace, [this] { OnEditFindReplace(); });
    map.OnUpdate(ui::id::kEditReplace, [this](ui::CmdUI& ui) { ui.Enable(CanFindReplace()); });
}

void FindReplace::OnFileShown()
{
    m_openedAt.reset();
    m_lastFoundLine = 0;
}

bool FindReplace::FindFirst(std::string_view text, bool matchCase, bool wholeWords)
{
    if (!m_view.GetTextBuf())
        return false;
    m_lastFoundLine = -1;
    return FindNext(text, matchCase, wholeWords, true);
}

bool FindReplace::FindNext(std::string_view text, bool matchCase, bool wholeWords, bool show)
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    if (!buffer)
        return false;
    LineIndex line = m_lastFoundLine + 1;
    if (line >= buffer->GetLineCount())
        return false;
    std::size_t column = 0;
    const bool found = buffer->FindText(text, matchCase, line, column, wholeWords);
    m_lastFoundLine = line;
    m_lastFoundColumn = found ? column : 0;
    if (found && show)
        ShowFound(text, matchCase);
    return found;
}

// The found line at the top, its first text marked.
void FindReplace::ShowFound(std::string_view text, bool matchCase)
{
    const std::string first = FirstTextOf(text);
    m_view.ShowMarked(m_lastFoundLine, first.size() < kShortestMarked ? std::string() : first,
        matchCase);
}

bool FindReplace::ShowMatch(LineIndex line, const FindCriteria& criteria)
{
    if (!m_view.GetTextBuf())
        return false;
    m_openedAt = criteria;
    if (line < 0)
        return FindFirst(criteria.text, criteria.matchCase, criteria.wholeWords);
    m_lastFoundLine = line - 1;
    if (FindNext(criteria.text, criteria.matchCase, criteria.wholeWords, false)
        && m_lastFoundLine == line) {
        ShowFound(criteria.text, criteria.matchCase);
        return true;
    }
    // A match that runs across the line's end: the line is shown, nothing in it marked.
    m_lastFoundLine = line;
    m_lastFoundColumn = 0;
    m_view.ScrollLines(line - m_view.GetFirstLine());
    m_view.ClearMark();
    return false;
}

// Reads the criteria and turns the meter on; false, with the meter off again, when the frame
// is busy or the search text is empty.
bool FindReplace::BeginFind(FindCriteria& criteria)
{
    if (m_view.IsWindowBusy())
        return false;
    SetMeter(1); // the busy sign while the search runs
    const ViewHost& host = m_view.GetViewHost();
    criteria = host.criteria ? host.criteria() : FindCriteria{};
    if (criteria.text.empty()) {
        SetMeter(0);
        return false;
    }
    return true;
}

void FindReplace::OnFindFirst()
{
    FindCriteria criteria;
    if (!BeginFind(criteria))
        return;
    if (!FindFirst(criteria.text, criteria.matchCase, criteria.wholeWords))
        QApplication::beep();
    SetMeter(0);
}

void FindReplace::OnFindNext()
{
    FindCriteria criteria;
    if (!BeginFind(criteria))
        return;
    if (!FindNext(criteria.text, criteria.matchCase, criteria.wholeWords, true)) {
        const auto answer = QMessageBox::warning(m_view.window(),
            QStringLiteral("End of File Reached"), QStringLiteral("Search from Top of File?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            OnFindFirst();
    }
    SetMeter(0);
}

void FindReplace::SetMeter(int percent) const
{
    if (text::StatusMeter* meter = m_view.GetViewHost().meter)
        meter->SetMeter(percent);
}

bool FindReplace::CanFindReplace() const
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    return buffer && buffer->IsText();
}

// Every Find/Replace opens a new dialog, with empty texts, or with the text and rules of the
// search that a file was opened at (ShowMatch); one still open stays open, and each
// dialog's buttons act with its own texts and boxes.
void FindReplace::OnEditFindReplace()
{
    auto* dialog = new FindReplaceDialog(
        m_openedAt ? ui::DecodedLine(m_openedAt->text) : QString(), QString(), &m_view);
    if (m_openedAt)
        dialog->SetRules(m_openedAt->matchCase, m_openedAt->wholeWords);
    QObject::connect(dialog, &FindReplaceDialog::requested, &m_view,
        [this, dialog](FindReplaceDialog::Request request) { OnFindReplace(*dialog, request); });
    m_findDialog = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool FindReplace::OnFindReplace(const FindReplaceDialog& dialog, FindReplaceDialog::Request request)
{
    if (!m_view.GetTextBuf())
        return false;
    SetMeter(5);
    const ReplaceRequest find = RequestOf(dialog);
    if (m_lastFoundLine < 0 || m_lastFoundLine >= m_view.GetLineCount() - 1) {
        m_lastFoundLine = 0;
        m_lastFoundColumn = 0;
    }
    if (find.find.empty()) {
        SetMeter(0);
        return false;
    }
    switch (request) {
    case FindReplaceDialog::Request::FindNext:
        if (!FindNext(find.find, find.matchCase, find.wholeWords, true))
            QApplication::beep();
        break;
    case FindReplaceDialog::Request::Replace:
        ReplaceNext(find.find, find.replacement, find.matchCase, find.wholeWords);
        break;
    case FindReplaceDialog::Request::ReplaceAll:
        ReplaceAll(find.find, find.replacement, find.matchCase, find.wholeWords);
        break;
    }
    SetMeter(0);
    return true;
}

// Replaces the text in the last found line, or in the next line that holds it, then finds and
// marks the next match; a beep when no line holds the text.
void FindReplace::ReplaceNext(std::string_view find, std::string_view replacement,
    bool matchCase, bool wholeWords)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    LineIndex line = m_lastFoundLine;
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
void FindReplace::ReplaceAll(std::string_view find, std::string_view replacement,
    bool matchCase, bool wholeWords)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    if (!buffer)
        return;
    LineIndex line = m_lastFoundLine;
    std::size_t column = m_lastFoundColumn;
    if (line < 0 || line > m_view.GetLineCount()) {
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
        found = QMessageBox::question(&m_view, QStringLiteral("Replace All Function"),
                    QStringLiteral("Reached End of File  - there are more strings to change\n"
                                   "Make another Pass?"),
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    QApplication::beep();
}

// One pass: replaces the match at line and column, then each next line's first match. The
// views hear of the pass's changes at its end, at once.
void FindReplace::ReplaceAllPass(std::string_view find, std::string_view replacement,
    bool matchCase, bool wholeWords, LineIndex line, std::size_t column)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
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
