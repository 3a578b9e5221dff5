#pragma once

#include "text/TextBuf.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace text {
class StatusMeter;
}

namespace ui {
class CommandMap;
}

namespace document {

// The one document: it stands for the file open in the viewer and owns that file's text buffer.
// The buffer is null before the first file is opened; from then on every open replaces it, and
// a file that cannot be loaded leaves an empty buffer (0 lines), which still counts as open.
// The document is modified while its buffer's lines differ from the file's; lines that come
// from no file (the search list) are never modified.
//
// The views learn of a loaded file through ShowFileRequested, of the buffer going away through
// ContentsDeleted, after which no line they fetched before may be used, and of every change of
// the buffer's lines through linesChanged, which passes on what the buffer reports itself.
class CDoc : public QObject {
    Q_OBJECT

public:
    // What the main window asks the document to open: the path (empty: no file), the tab
    // size that the buffer's load expands tabs to, the longest line it takes (0: any) and how
    // its encoding is decided.
    struct OpenRequest {
        std::string path;
        int tabSize = 8;
        std::size_t maxLineLength = text::CTextBuf::kMaxLineLength;
        platform::EncodingDetector::Rules encoding = {};
    };

    // What the document's commands ask of the window around it: the window their dialogs and
    // messages belong to, its busy flag (a missing one counts as never busy) and the means to
    // hold it busy while a dialog is open, and a notice that the file dialogs may have moved the
    // current directory.
    struct CommandHost {
        QWidget* window = nullptr;
        std::function<bool()> isBusy;
        std::function<void(bool)> setBusy;
        std::function<void()> currentDirectoryMayHaveMoved;
    };

    explicit CDoc(QObject* parent = nullptr);
    ~CDoc() override;

    // Registers the document's commands (the translation of one file into another) and their
    // enable rules in the document's map, which the frame routes to after the view's
    // (DocCommands.cpp).
    void RegisterCommands(ui::CommandMap& map, CommandHost host);

    // The meter that loads report to; may be null (no meter) and must outlive the document.
    void SetStatusMeter(text::StatusMeter* meter) { m_meter = meter; }
    // What Undo may keep, for the buffer and every later one (0: nothing).
    void SetUndoLimit(std::size_t bytes);

    // Null while no buffer exists. The buffer belongs to the document.
    text::CTextBuf* GetTextBuf() const { return m_pTextBuf.get(); }

    // Deletes the previous buffer, loads the requested file into a new one and has the views
    // show it from its first line. Always true: a failed load leaves an empty buffer.
    bool OnOpenDocument(const OpenRequest& request);
    // Shows lines that come from no file (the search list) under a title that is no path: a
    // new buffer holding them, the path name empty ("NONE").
    void ShowLines(const std::string& title, const std::vector<std::string>& lines);
    // The start-up state: no buffer, an empty path name.
    bool OnNewDocument();
    // The title while no file is open.
    static QString UntitledName();
    void DeleteContents();

    // The path name as the framework keeps it: an empty path is kept as "NONE".
    void SetPathName(const std::string& path);
    const std::string& GetPathName() const { return m_pathName; }
    void SetTitle(const QString& title);
    const QString& GetTitle() const { return m_title; }
    bool IsModified() const;

signals:
    void ShowFileRequested(const std::string& path, text::LineIndex first);
    void ContentsDeleted();
    void TitleChanged(const QString& title);
    // The buffer's lines changed (each edit through GetTextBuf(), or a group of them, once).
    void linesChanged(const text::LineChange& change);

private:
    void OnTranslate();
    void TakeBuffer(std::unique_ptr<text::CTextBuf> buffer);

    std::unique_ptr<text::CTextBuf> m_pTextBuf;
    CommandHost m_commandHost;
    text::StatusMeter* m_meter = nullptr;
    std::size_t m_undoLimit = 0;
    std::string m_pathName;
    QString m_title;
};

} // namespace document
