#pragma once

#include <QDateTime>
#include <QString>

#include <string>

namespace app {

// The desktop's list of recently used files, $XDG_DATA_HOME/recently-used.xbel (usually
// ~/.local/share/recently-used.xbel), which file choosers and file managers show. A file added
// gets an entry of its own (its URI, MIME type, times and "Trawlix" among its applications),
// or its entry is brought up to date; every other entry, and everything this program does not
// know in the file, is kept. A list that cannot be read as one (too large, not XBEL) is never
// written over.
class RecentFiles {
public:
    RecentFiles();
    explicit RecentFiles(QString path);

    const QString& FilePath() const { return m_path; }

    // Adds the file (full path as file-name bytes) as used at `when`; false, said on standard
    // error, when the list could not be read or written.
    bool Add(const std::string& path, const QDateTime& when = QDateTime::currentDateTimeUtc()) const;

private:
    QString m_path;
};

} // namespace app
