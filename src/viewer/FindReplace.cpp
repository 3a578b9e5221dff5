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
    search::MatchRules rules;
};

ReplaceRequest RequestOf(const FindReplaceDialog& dialog)
{
    return {ui::ToCodePage(dialog.GetFindString()), ui::ToCodePage(dialog.GetReplaceString()),
        {dialog.MatchCase(), dialog.MatchWholeWord(), dialog.RegularExpression(), false}};
}

std::optional<search::Matcher> MatcherOf(const FindCriteria& criteria)
{
    search::RegexError error;
    return search::Matcher::Make(criteria.text,
        {criteria.matchCase, criteria.wholeWords, criteria.regex, false}, error);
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

// The next find starts at the file's first line.
void FindReplace::OnFileShown()
{
    m_openedAt.reset();
    m_lastFoundLine = -1;
}

bool FindReplace::FindFirst(std::string_view text, bool matchCase, bool wholeWords)
{
    return FindFirst(search::Matcher::Plain(text, matchCase, wholeWords));
}

bool FindReplace::FindNext(std::string_view text, bool matchCase, bool wholeWords, bool show)
{
    return FindNext(search::Matcher::Plain(text, matchCase, wholeWords), show);
}

bool FindReplace::FindFirst(const search::Matcher& matcher)
{
    if (!m_view.GetTextBuf())
        return false;
    m_lastFoundLine = -1;
    return FindNext(matcher, true);
}

bool FindReplace::FindNext(const search::Matcher& matcher, bool show)
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    if (!buffer)
        return false;
    LineIndex line = m_lastFoundLine + 1;
    if (line >= buffer->GetLineCount())
        return false;
    std::size_t column = 0;
    std::size_t length = 0;
    text::CTextBuf::FindScratch scratch;
    const bool found = buffer->Find(matcher, line, column, scratch, &length);
    m_lastFoundLine = line;
    m_lastFoundColumn = found ? column : 0;
    m_lastFoundLength = found ? length : 0;
    if (found && show)
        ShowFound(matcher);
    // Never taken for "not found": the expression gave up on a line.
    if (scratch.limitHit && show)
        QMessageBox::warning(m_view.window(), QStringLiteral("Find"),
            QStringLiteral("The regular expression reached its match limit; the lines after "
                           "the one it gave up on were not searched."));
    return found;
}

// The found line at the top, its first text (a regular expression's match) marked.
void FindReplace::ShowFound(const search::Matcher& matcher)
{
    std::string marked;
    bool matchCase = matcher.Rules().matchCase;
    if (!matcher.IsRegex()) {
        marked = FirstTextOf(matcher.Text());
    } else if (const std::string_view* line = m_view.GetTextBuf()->GetLinePos(m_lastFoundLine)) {
        marked = std::string(line->substr(m_lastFoundColumn, m_lastFoundLength));
        matchCase = true;
    }
    m_view.ShowMarked(m_lastFoundLine, marked.size() < kShortestMarked ? std::string() : marked,
        matchCase);
}

bool FindReplace::ShowMatch(LineIndex line, const FindCriteria& criteria)
{
    if (!m_view.GetTextBuf())
        return false;
    m_openedAt = criteria;
    const std::optional<search::Matcher> matcher = MatcherOf(criteria);
    if (!matcher)
        return false;
    if (line < 0)
        return FindFirst(*matcher);
    m_lastFoundLine = line - 1;
    if (FindNext(*matcher, false) && m_lastFoundLine == line) {
        ShowFound(*matcher);
        return true;
    }
    // A match that runs across the line's end: the line is shown, nothing in it marked.
    m_lastFoundLine = line;
    m_lastFoundColumn = 0;
    m_view.ScrollLines(line - m_view.GetFirstLine());
    m_view.ClearMark();
    return false;
}

bool FindReplace::ShowMatch(LineIndex line, std::size_t column, std::size_t length,
                            const FindCriteria& criteria)
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    const std::string_view* text = buffer ? buffer->GetLinePos(line) : nullptr;
    if (!text || column >= text->size())
        return ShowMatch(line, criteria);
    m_openedAt = criteria;
    m_lastFoundLine = line;
    m_lastFoundColumn = column;
    m_lastFoundLength = length;
    const std::string marked(text->substr(column, length));
    m_view.ShowMarked(line, marked.size() < kShortestMarked ? std::string() : marked, true,
        column);
    return true;
}

// Reads the criteria and turns the meter on; nullopt, with the meter off again, when the frame
// is busy, the search text is empty or a regular expression that does not compile (the
// options bar says why; a beep here).
std::optional<search::Matcher> FindReplace::BeginFind()
{
    if (m_view.IsWindowBusy())
        return std::nullopt;
    SetMeter(1); // the busy sign while the search runs
    const ViewHost& host = m_view.GetViewHost();
    const FindCriteria criteria = host.criteria ? host.criteria() : FindCriteria{};
    std::optional<search::Matcher> matcher;
    if (!criteria.text.empty())
        matcher = MatcherOf(criteria);
    if (!matcher) {
        if (!criteria.text.empty())
            QApplication::beep();
        SetMeter(0);
    }
    return matcher;
}

void FindReplace::OnFindFirst()
{
    const std::optional<search::Matcher> matcher = BeginFind();
    if (!matcher)
        return;
    const bool found = FindFirst(*matcher);
    TellFound(*matcher, found);
    if (!found)
        QApplication::beep();
    SetMeter(0);
}

void FindReplace::OnFindNext()
{
    const std::optional<search::Matcher> matcher = BeginFind();
    if (!matcher)
        return;
    const bool found = FindNext(*matcher, true);
    TellFound(*matcher, found);
    if (!found) {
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

// Every Find/Replace opens a new dialog with the current search text and its boxes (those of
// the options bar, or of the search that a file was opened at when there is no window around
// the view); one still open stays open, and each dialog's buttons act with its own texts and
// boxes.
void FindReplace::OnEditFindReplace()
{
    const ViewHost& host = m_view.GetViewHost();
    const FindCriteria criteria = host.criteria ? host.criteria() : m_openedAt.value_or(FindCriteria{});
    auto* dialog = new FindReplaceDialog(ui::DecodedLine(criteria.text), QString(), &m_view);
    dialog->SetRules(criteria.matchCase, criteria.wholeWords, criteria.regex);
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
    // After the last line the dialog's next find starts again at the first.
    if (m_lastFoundLine < -1 || m_lastFoundLine >= m_view.GetLineCount() - 1) {
        m_lastFoundLine = -1;
        m_lastFoundColumn = 0;
    }
    if (find.find.empty()) {
        SetMeter(0);
        return false;
    }
    search::RegexError error;
    const std::optional<search::Matcher> matcher = search::Matcher::Make(find.find, find.rules, error);
    if (!matcher) {
        SetMeter(0);
        QMessageBox::warning(m_findDialog ? static_cast<QWidget*>(m_findDialog) : &m_view,
            QStringLiteral("Find/Replace"),
            QStringLiteral("The regular expression does not compile: %1")
                .arg(QString::fromStdString(search::DescribeRegexError(error))));
        return false;
    }
    switch (request) {
    case FindReplaceDialog::Request::FindNext: {
        const bool found = FindNext(*matcher, true);
        TellFound(*matcher, found);
        if (!found)
            QApplication::beep();
        break;
    }
    case FindReplaceDialog::Request::Replace:
        ReplaceNext(*matcher, find.replacement);
        break;
    case FindReplaceDialog::Request::ReplaceAll:
        ReplaceAll(*matcher, find.replacement);
        break;
    }
    SetMeter(0);
    return true;
}

// Replaces the match at the line and column; false, said in a message box, for a replacement
// that names a group the regular expression lacks.
bool FindReplace::Replace(const search::Matcher& find, LineIndex line, std::size_t column,
    std::string_view replacement)
{
    std::size_t replacedLength = 0;
    std::string error;
    if (m_view.GetTextBuf()->ReplaceMatch(find, line, column, replacement, replacedLength, error)
        || error.empty())
        return true;
    SayCannotReplace(error);
    return false;
}

void FindReplace::SayCannotReplace(const std::string& error)
{
    QMessageBox::warning(m_findDialog ? static_cast<QWidget*>(m_findDialog) : &m_view,
        QStringLiteral("Find/Replace"),
        QStringLiteral("The replacement cannot be made: %1").arg(QString::fromStdString(error)));
}

// Replaces the text in the last found line, or in the next line that holds it, then finds and
// marks the next match; a beep when no line holds the text.
void FindReplace::ReplaceNext(const search::Matcher& find, std::string_view replacement)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    LineIndex line = std::max<LineIndex>(m_lastFoundLine, 0);
    std::size_t column = 0;
    text::CTextBuf::FindScratch scratch;
    if (!buffer->Find(find, line, column, scratch)) {
        TellFound(find, false);
        QApplication::beep();
        return;
    }
    if (Replace(find, line, column, replacement))
        FindNext(find, true);
}

// Replace All neither scrolls nor marks; the view paints the lines it changed.
void FindReplace::ReplaceAll(const search::Matcher& find, std::string_view replacement)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    if (!buffer)
        return;
    std::string error;
    const std::uint64_t replaced = buffer->ReplaceEveryMatch(find, replacement, error);
    if (!error.empty())
        SayCannotReplace(error);
    if (replaced == 0 && error.empty())
        TellFound(find, false);
    else if (replaced > 0)
        Tell(QStringLiteral("%1 replacement%2 of \"%3\" made")
                 .arg(replaced)
                 .arg(replaced == 1 ? QString() : QStringLiteral("s"))
                 .arg(ui::DecodedLine(find.Text())));
    QApplication::beep();
}

void FindReplace::TellFound(const search::Matcher& find, bool found) const
{
    Tell(found ? QString()
               : QStringLiteral("\"%1\" not found").arg(ui::DecodedLine(find.Text())));
}

void FindReplace::Tell(const QString& text) const
{
    if (const ViewHost& host = m_view.GetViewHost(); host.tell)
        host.tell(text);
}

} // namespace viewer
