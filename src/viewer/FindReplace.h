#pragma once

#include "search/Matcher.h"
#include "text/LineStore.h"
#include "viewer/ViewHost.h"
#include "viewer/FindReplaceDialog.h"

#include <QPointer>

#include <cstddef>
#include <optional>
#include <string_view>

namespace ui {
class CommandMap;
}

namespace viewer {

class CFileView;

// Find First, Find Next and Find/Replace on the file a view shows, and where the last find
// stopped. A search text has the directory search's syntax and rules, or is a regular
// expression, and is searched line by line towards the end of the file. Find Next starts on the
// line after the last find's; Find First on the first line. A find that shows scrolls the found
// line to the top and marks its first text, or a regular expression's match (unless that is one
// character). A regular expression that does not compile finds nothing (the options bar and
// the dialog say why); Replace takes $1, ${name} and $$ in its replacement.
class FindReplace {
public:
    using LineIndex = text::LineStore::Index;

    explicit FindReplace(CFileView& view);
    FindReplace(const FindReplace&) = delete;
    FindReplace& operator=(const FindReplace&) = delete;

    // Find First and Find Next while a file is open, Find/Replace for a file in text mode.
    void RegisterCommands(ui::CommandMap& map);

    bool FindFirst(std::string_view text, bool matchCase, bool wholeWords);
    bool FindNext(std::string_view text, bool matchCase, bool wholeWords, bool show);
    bool FindFirst(const search::Matcher& matcher);
    bool FindNext(const search::Matcher& matcher, bool show);
    // The commands: the host's criteria; when nothing is found the status bar says so, Find
    // First beeps and Find Next asks whether to search from the top.
    void OnFindFirst();
    void OnFindNext();
    // Shows a file opened at a match of the search that found it: with line < 0 at its first
    // match (Find First), else with that line at the top and its match marked. Find Next then
    // goes on after it, and the find-and-replace dialog opens with these criteria until another
    // file is shown. False when the match is not found where it was looked for.
    bool ShowMatch(LineIndex line, const FindCriteria& criteria);
    // The same at one match known to begin at the byte `column` of the line and to run for
    // `length` bytes: that match is marked. A place the line does not hold goes as ShowMatch.
    bool ShowMatch(LineIndex line, std::size_t column, std::size_t length,
                   const FindCriteria& criteria);
    // The line where the last find stopped (its match, or the last line when it found
    // nothing) and the match's offset in it (0 when nothing was found).
    LineIndex GetLastFoundLine() const { return m_lastFoundLine; }
    std::size_t GetLastFoundColumn() const { return m_lastFoundColumn; }
    // The view shows another file: the next find starts on its first line, and the criteria
    // the last file was opened at are forgotten.
    void OnFileShown();
    // The view started over after an edit: the next find starts on the second line.
    void OnViewReloaded() { m_lastFoundLine = 0; }

    // Find/Replace: enabled for a file in text mode; opens a new find-and-replace dialog,
    // whose buttons act on the view.
    bool CanFindReplace() const;
    void OnEditFindReplace();
    // One press of a dialog button, with that dialog's texts and boxes; false when there is no
    // file or no text to find.
    bool OnFindReplace(const FindReplaceDialog& dialog, FindReplaceDialog::Request request);
    // Replaces every match in the file, each once, and says how many in the status bar.
    void ReplaceAll(const search::Matcher& find, std::string_view replacement);
    // The dialog opened last, or null once it is closed.
    FindReplaceDialog* GetFindDialog() const { return m_findDialog; }

private:
    void ShowFound(const search::Matcher& matcher);
    std::optional<search::Matcher> BeginFind();
    void SetMeter(int percent) const;
    void ReplaceNext(const search::Matcher& find, std::string_view replacement);
    bool Replace(const search::Matcher& find, LineIndex line, std::size_t column,
        std::string_view replacement);
    void SayCannotReplace(const std::string& error);
    // The status bar's word on the find: "TEXT" not found, or nothing when it found.
    void TellFound(const search::Matcher& find, bool found) const;
    void Tell(const QString& text) const;

    CFileView& m_view;
    LineIndex m_lastFoundLine = 0;
    std::size_t m_lastFoundColumn = 0;
    std::size_t m_lastFoundLength = 0;
    QPointer<FindReplaceDialog> m_findDialog;
    std::optional<FindCriteria> m_openedAt; // the criteria the file was opened at
};

} // namespace viewer
