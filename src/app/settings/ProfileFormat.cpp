/*
 * Gives QSettings a reader and a writer for profile files. Parse walks the lines, remembers the
 * current section and puts each key into the map as "section/key"; Compose goes the other way,
 * grouping keys by what stands before their first slash. The two sides must agree on blanks and
 * quotes: Unquoted takes off exactly the one pair that ValueText puts on.
 */
#include "app/settings/ProfileFormat.h"

#include "ui/TextCodec.h"

#include <QIODevice>
#include <QString>

#include <map>
#include <vector>

namespace app {
namespace {

constexpr char kDefaultSection[] = "General";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray Trimmed(QByteArray text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

QByteArray Unquoted(QByteArray value)
{
    // The size check keeps a lone quote, which is both first and last character, from passing as a
    // pair.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A value's bytes as they stand in the file: a name that is no UTF-8 is kept as its bytes.
QString ValueOf(const QByteArray& bytes)
{
    return ui::FromUtf8KeepingBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray ValueText(const QVariant& value)
{
    const std::string bytes = ui::ToUtf8KeepingBytes(value.toString());
    QByteArray text(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            text.truncate(i);
            break;
        }
    // Quotes within are not escaped and need not be: a value "a" that has its own quotes is
    // written ""a"", and reading strips the outer pair only. The check for empty comes first
    // because front() and back() need a character.
    if (!text.isEmpty()
        && (IsBlank(text.front()) || IsBlank(text.back()) || IsQuote(text.front())
            || IsQuote(text.back())))
        return '"' + text + '"';
    return text;
}

} // namespace

QSettings::Format ProfileFormat::Format()
{
    // The static makes registration happen once; later calls return the same format.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), &ReadDevice, &WriteDevice);
    return format;
}

bool ProfileFormat::Parse(const QByteArray& text, QSettings::SettingsMap& map)
{
    bool understood = true;
    QByteArray section;
    bool inSection = false;
    // Any line end ends a line: CR LF, a lone LF, a lone CR.
    QByteArray lines = text;
    // CR LF turns into two breaks, and the empty line between them is skipped below.
    lines.replace('\r', '\n');
    for (QByteArray line : lines.split('\n')) {
        line = Trimmed(line);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            understood &= close > 0;
            // With no closing bracket the rest of the line is the name: "[Font" still opens Font,
            // but the result becomes false.
            section = Trimmed(line.mid(1, close > 0 ? close - 1 : -1));
            // A refused header also closes the section before it, so the keys that follow are
            // skipped instead of landing there.
            inSection = !section.isEmpty() && !section.contains('/');
            understood &= inSection;
            continue;
        }
        // The first "=" splits, so "a=b=c" is key a with value b=c.
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = Trimmed(line.left(equals));
        if (equals <= 0 || key.isEmpty() || key.contains('/') || !inSection) {
            understood = false;
            continue;
        }
        const QString name = QString::fromUtf8(section + '/' + key);
        // The first value also wins when a section appears twice, and over a key the map held
        // before the call.
        if (!map.contains(name))
            map.insert(name, ValueOf(Unquoted(Trimmed(line.mid(equals + 1)))));
    }
    return understood;
}

QByteArray ProfileFormat::Compose(const QSettings::SettingsMap& map)
{
    std::map<QByteArray, std::vector<QByteArray>> sections;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const QByteArray key = entry.key().toUtf8();
        const qsizetype slash = key.indexOf('/');
        // A key without a slash goes under [General] and so reads back as "General/key".
        const QByteArray section = slash < 0 ? QByteArray(kDefaultSection) : key.left(slash);
        const QByteArray name = slash < 0 ? key : key.mid(slash + 1);
        sections[section].push_back(name + '=' + ValueText(entry.value()));
    }
    QByteArray text;
    for (const auto& [section, lines] : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + section + "]\n";
        for (const QByteArray& line : lines)
            text += line + '\n';
    }
    return text;
}

// What can be read is read: a file with a damaged line still gives its other keys.
bool ProfileFormat::ReadDevice(QIODevice& device, QSettings::SettingsMap& map)
{
    Parse(device.readAll(), map);
    return true;
}

bool ProfileFormat::WriteDevice(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QByteArray text = Compose(map);
    // A short write, or the -1 of a failed one, is reported as failure.
    return device.write(text) == text.size();
}

} // namespace app
