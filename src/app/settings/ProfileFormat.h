#pragma once

#include <QByteArray>
#include <QSettings>

namespace app {

// The settings file's own format, given to QSettings: "[section]" headers and "key=value"
// lines as profile files have them, read and written without Qt's INI rules, so that a
// hand-edited value keeps its ";" (Qt's comment) and its "," (Qt's list) and reads as it
// stands. Keys and values lose the blanks around them; a value in matching single or double
// quotes loses them; a line beginning with ";" is a comment; of a key given twice the first
// counts. A line that is none of these is skipped, and the rest still read; so are a section
// or key whose name holds "/", which QSettings takes as a group separator. The file is UTF-8;
// a value that is no UTF-8 (a file name holding such bytes) is written and read as its own
// bytes (ui::FromUtf8KeepingBytes), so that it comes back exactly.
class ProfileFormat {
public:
    // The format, registered with QSettings on first use; the file keeps its ".ini" name.
    static QSettings::Format Format();

    // Adds the keys of the text to map as "section/key"; false when some line was not
    // understood (it is skipped, everything else is read).
    static bool Parse(const QByteArray& text, QSettings::SettingsMap& map);
    // The text of a map: each section's keys under its header. A value that begins or ends
    // with a blank or a quote is written in double quotes, so that it reads back the same; a
    // line break ends a value, since a profile line cannot hold one.
    static QByteArray Compose(const QSettings::SettingsMap& map);

private:
    static bool ReadDevice(QIODevice& device, QSettings::SettingsMap& map);
    static bool WriteDevice(QIODevice& device, const QSettings::SettingsMap& map);
};

} // namespace app
