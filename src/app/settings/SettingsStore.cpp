#include "app/settings/SettingsStore.h"

#include "platform/Paths.h"
#include "search/SearchCrit.h"
#include "search/SearchThd.h"
#include "text/TextBuf.h"
#include "ui/AppTitle.h"
#include "ui/TextCodec.h"

#include "app/config/Display.h"
#include "app/config/Print.h"
#include "app/config/SearchPage.h"
#include "app/settings/ProfileFormat.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace app {
namespace {

constexpr int kByteMask = 0xff;
constexpr int kDefaultTabSize = 2;

// A hand-edited count beyond what the configuration page accepts reads as one per core.
// A list longer than the Search page takes is dropped, as if none were stored.
std::string SkipFoldersOrNone(const QString& stored)
{
    std::string list = ui::ToFileName(stored);
    return list.size() <= CSearchPage::kMaxSkipFoldersLength ? list : std::string();
}

// A command longer than the Display page takes reads as the default one; so does an empty one.
std::string EditorCommandOrDefault(const QString& stored)
{
    std::string command = ui::ToFileName(stored);
    if (command.empty() || command.size() > CDisplay::kMaxEditorCommandLength)
        return SettingsRecord::kDefaultEditorCommand;
    return command;
}

int ThreadsOrDefault(int stored)
{
    return stored >= 0 && stored <= static_cast<int>(search::CSearchThd::kMaxThreads) ? stored : 0;
}

// Only a tab size the configuration page could have stored is taken.
int TabSizeOrDefault(int stored)
{
    return stored >= 0 && stored <= text::CTextBuf::kMaxTabSize ? stored : kDefaultTabSize;
}

// A stored number outside what the program itself could have written reads as its default.
int InRangeOr(int stored, int low, int high, int fallback)
{
    return stored >= low && stored <= high ? stored : fallback;
}

// Pane sizes and window coordinates in pixels: far beyond any screen, and small enough that
// sums and differences of them cannot overflow.
constexpr int kMaxPaneSize = 16384;
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxWindowExtent = 16384;
constexpr int kMaxFontSize = 1000;   // font height and width, in pixels
constexpr int kMaxFontWeight = 1000; // the heaviest weight
constexpr float kMaxLeftMargin = 100;

int PaneSize(int stored, int fallback)
{
    return std::clamp(stored, 0, kMaxPaneSize) == stored ? stored : fallback;
}

// The stored edges, or the default rectangle when they are out of range or make no rectangle;
// a window larger than any screen is cut down (the frame then puts it on a screen).
WindowRect StoredWindow(int left, int top, int right, int bottom)
{
    const auto inRange = [](int value) {
        return value >= -kMaxCoordinate && value <= kMaxCoordinate;
    };
    if (!inRange(left) || !inRange(top) || !inRange(right) || !inRange(bottom) || right <= left
        || bottom <= top)
        return WindowRect{};
    return WindowRect{left, top, std::min(right, left + kMaxWindowExtent),
                      std::min(bottom, top + kMaxWindowExtent)};
}

struct ListKeys {
    const char* section;
    const char* entryPrefix;
};

constexpr ListKeys kPathsKeys{"Paths", "Path"};
constexpr ListKeys kExtensionsKeys{"Extensions", "Extension"};
constexpr ListKeys kSearchesKeys{"Searches", "Search"};

QString Key(const char* section, const char* name)
{
    return QString::fromLatin1(section) + u'/' + QString::fromLatin1(name);
}

// The store's values: what can be read of the file is read (a damaged line costs only its own
// key); a file that cannot be read gives the defaults. The file is read afresh each time, never
// from Qt's cache of settings files, which can miss a change made within the same moment.
class StoreReader {
public:
    explicit StoreReader(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            ProfileFormat::Parse(file.readAll(), m_values);
    }

    int Int(const char* section, const char* name, int fallback) const
    {
        bool ok = false;
        const int value = m_values.value(Key(section, name)).toInt(&ok);
        return ok ? value : fallback;
    }

    QString String(const char* section, const char* name, const QString& fallback) const
    {
        const QVariant value = m_values.value(Key(section, name));
        return value.isValid() ? value.toString() : fallback;
    }

    // Entries 1 to the stored count, skipping empty ones. Only keys that exist are looked at,
    // so a damaged count cannot make the reader walk through billions of absent keys.
    QStringList List(const ListKeys& keys, int count) const
    {
        QStringList entries;
        if (count <= 0)
            return entries;
        std::map<int, QString> numbered;
        const QString prefix = QString::fromLatin1(keys.entryPrefix);
        const QString group = QString::fromLatin1(keys.section) + u'/';
        for (auto value = m_values.cbegin(); value != m_values.cend(); ++value) {
            const QString& key = value.key();
            if (!key.startsWith(group + prefix))
                continue;
            bool ok = false;
            const int number = key.mid(group.size() + prefix.size()).toInt(&ok);
            if (ok && number >= 1 && number <= count)
                numbered[number] = value.value().toString();
        }
        for (const auto& [number, entry] : numbered)
            if (!entry.isEmpty())
                entries.append(entry.left(search::kMaxCriteriaLength));
        return entries;
    }

private:
    QSettings::SettingsMap m_values;
};

void WriteList(QSettings& settings, const ListKeys& keys, const QStringList& entries)
{
    const int count = std::min<int>(entries.size(), SettingsRecord::kStoredEntries);
    settings.setValue(Key(keys.section, "Count"), count);
    for (int n = 1; n <= count; ++n)
        settings.setValue(Key(keys.section, keys.entryPrefix) + QString::number(n), entries[n - 1]);
}

void ReadFont(const StoreReader& store, LogFont& font, const char* section)
{
    const auto byte = [&](const char* name, int fallback) {
        return static_cast<std::uint8_t>(store.Int(section, name, fallback) & kByteMask);
    };
    font.lfHeight = InRangeOr(store.Int(section, "Height", 11), -kMaxFontSize, kMaxFontSize, 11);
    font.lfWidth = InRangeOr(store.Int(section, "Width", 0), 0, kMaxFontSize, 0);
    font.lfWeight = InRangeOr(store.Int(section, "Weight", 700), 0, kMaxFontWeight, 700);
    font.lfItalic = byte("Italic", 0);
    font.lfUnderline = byte("Underline", 0);
    font.lfStrikeOut = byte("StrikeOut", 0);
    font.lfCharSet = byte("CharSet", 0);
    font.lfOutPrecision = byte("OutputPrecision", 2);
    font.lfClipPrecision = byte("ClipPrecision", 3);
    font.lfQuality = byte("Quality", 1);
    font.lfPitchAndFamily = byte("PitchAndFamily", 34);
    font.lfFaceName = store.String(section, "FaceName", QStringLiteral("Arial"))
                          .left(LogFont::kMaxFaceName);
    font.lfEscapement = 0;
    font.lfOrientation = 0;
}

void WriteFont(QSettings& settings, const LogFont& font, const char* section)
{
    settings.setValue(Key(section, "Height"), font.lfHeight);
    settings.setValue(Key(section, "Width"), font.lfWidth);
    settings.setValue(Key(section, "Weight"), font.lfWeight);
    settings.setValue(Key(section, "Italic"), font.lfItalic);
    settings.setValue(Key(section, "Underline"), font.lfUnderline);
    settings.setValue(Key(section, "StrikeOut"), font.lfStrikeOut);
    settings.setValue(Key(section, "CharSet"), font.lfCharSet);
    settings.setValue(Key(section, "OutputPrecision"), font.lfOutPrecision);
    settings.setValue(Key(section, "ClipPrecision"), font.lfClipPrecision);
    settings.setValue(Key(section, "Quality"), font.lfQuality);
    settings.setValue(Key(section, "PitchAndFamily"), font.lfPitchAndFamily);
    settings.setValue(Key(section, "FaceName"), font.lfFaceName);
}

// atof: the longest number at the start of the text, after blanks; 0 when there is none. Read
// without the locale, which the store's "%f" text does not follow either.
float ParseMargin(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || !std::isfinite(value) || value < 0 || value > kMaxLeftMargin)
        return 0.0f; // nan, inf and margins wider than any page read as none
    return static_cast<float>(value);
}

// Before a settings file that did not parse is written over, a copy of it is kept beside it
// (NAME.bak), so that what the program could not read is not lost with the save.
void KeepCopyOfDamagedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QSettings::SettingsMap ignored;
    if (ProfileFormat::Parse(file.readAll(), ignored))
        return;
    file.close();
    const QString copy = path + QStringLiteral(".bak");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        std::fprintf(stderr, "trawlix: the damaged settings file %s could not be copied to %s\n",
                     qPrintable(path), qPrintable(copy));
}

// Why the settings file cannot be written, as the system says it.
QString WriteFailureReason(const QString& path)
{
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("the file could not be written");
}

// One save: the file is replaced whole (a temporary file renamed over it), so a crash while
// saving never leaves half a file; a save that fails is said on standard error.
bool SaveSettings(const QString& path, const std::function<void(QSettings&)>& write)
{
    KeepCopyOfDamagedFile(path);
    QSettings settings(path, ProfileFormat::Format());
    settings.setAtomicSyncRequired(true);
    write(settings);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    std::fprintf(stderr, "trawlix: the settings could not be saved to %s: %s\n",
                 qPrintable(path), qPrintable(WriteFailureReason(path)));
    return false;
}

} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(QSettings(ProfileFormat::Format(), QSettings::UserScope,
                              QStringLiteral("Morvane"), ui::kAppTitle)
                        .fileName())
{
}

SettingsStore::SettingsStore(QString iniPath)
    : m_programDir(platform::ProgramDirectory()), m_path(std::move(iniPath))
{
}

void SettingsStore::Read(SettingsRecord& record) const
{
    const StoreReader store(m_path);
    const int pathCount = store.Int("Paths", "Count", 0);
    const int extensionCount = store.Int("Extensions", "Count", 0);
    const int searchCount = store.Int("Searches", "Count", 0);
    record.paths = store.List(kPathsKeys, pathCount);
    record.extensions = store.List(kExtensionsKeys, extensionCount);
    record.searches = store.List(kSearchesKeys, searchCount);
    record.storedExtensionCount = extensionCount;

    record.recurse = store.Int("Settings", "Recurse", 1) != 0;
    record.checkCase = store.Int("Settings", "Case", 0) != 0;
    record.wholeWord = store.Int("Settings", "WholeWord", 0) != 0;

    ReadFont(store, record.m_logFont, "Font");

    record.panes.filePane = PaneSize(store.Int("Settings", "FilePane", 100), 100);
    record.panes.msgPaneC = PaneSize(store.Int("Settings", "MsgPaneC", 75), 75);
    record.panes.msgPane = PaneSize(store.Int("Settings", "MsgPane", 25), 25);
    record.panes.searchPane = PaneSize(store.Int("Settings", "SearchPane", 100), 100);
    record.panes.dirPane = PaneSize(store.Int("Settings", "DirPane", 100), 100);

    record.m_tabSize = TabSizeOrDefault(store.Int("Settings", "TabSize", kDefaultTabSize));
    record.m_lineWrapCol =
        InRangeOr(store.Int("Settings", "LineWrapCol", 0), 0,
                  static_cast<int>(CPrint::kMaxLineWrapColumn), 0);
    record.m_leftMargin = ParseMargin(store.String("Settings", "LMargin", QStringLiteral("0")));
    record.m_lineNumbers = store.Int("Settings", "LineNum", 2);
    record.m_header = store.Int("Settings", "Header", 1);

    record.showOptions = store.Int("Settings", "ShowOptions", 1) != 0;
    record.m_autoload = store.Int("Settings", "Autoload", 0);
    record.m_threads = ThreadsOrDefault(store.Int("Settings", "Threads", 0));
    record.m_longestLine =
        InRangeOr(store.Int("Settings", "LongestLine", SettingsRecord::kDefaultLongestLine), 0,
                  CDisplay::kMaxLongestLine, SettingsRecord::kDefaultLongestLine);
    record.m_skipFolders = SkipFoldersOrNone(store.String("Settings", "SkipFolders", {}));
    record.m_editorCommand = EditorCommandOrDefault(store.String("Settings", "EditorCommand", {}));
    record.matchingLines = store.Int("Settings", "MatchingLines", 0) != 0;
    record.highlightMatches = store.Int("Settings", "HighlightMatches", 0) != 0;
    record.m_openAtFirstMatch = store.Int("Settings", "OpenAtMatch", 1) != 0 ? 1 : 0;
    record.window = StoredWindow(store.Int("Settings", "Left", 50), store.Int("Settings", "Top", 50),
                                 store.Int("Settings", "Right", 400),
                                 store.Int("Settings", "Bottom", 300));
    record.m_lastFile = ui::ToFileName(store.String("Settings", "LastFile", {}));
    record.m_deleteAllowed = IsDeleteAllowed();
}

bool SettingsStore::Write(const SettingsRecord& record) const
{
    return SaveSettings(m_path, [&record](QSettings& settings) { WriteRecord(settings, record); });
}

void SettingsStore::WriteRecord(QSettings& settings, const SettingsRecord& record)
{
    WriteList(settings, kPathsKeys, record.paths);
    WriteList(settings, kExtensionsKeys, record.extensions);
    WriteList(settings, kSearchesKeys, record.searches);

    settings.setValue(Key("Settings", "CurrentPath"), ui::FromFileName(record.m_currentPath));
    settings.setValue(Key("Settings", "Recurse"), record.recurse ? 1 : 0);
    settings.setValue(Key("Settings", "Case"), record.checkCase ? 1 : 0);
    settings.setValue(Key("Settings", "WholeWord"), record.wholeWord ? 1 : 0);
    settings.setValue(Key("Settings", "LastFile"), ui::FromFileName(record.m_lastFile));

    WriteFont(settings, record.m_logFont, "Font");

    settings.setValue(Key("Settings", "TabSize"), record.m_tabSize);
    settings.setValue(Key("Settings", "LineWrapCol"), record.m_lineWrapCol);
    settings.setValue(Key("Settings", "LMargin"),
                      QString::asprintf("%f", static_cast<double>(record.m_leftMargin)));
    settings.setValue(Key("Settings", "LineNum"), record.m_lineNumbers != 0 ? 1 : 0);
    settings.setValue(Key("Settings", "Header"), record.m_header != 0 ? 1 : 0);

    settings.setValue(Key("Settings", "FilePane"), record.panes.filePane);
    settings.setValue(Key("Settings", "SearchPane"), record.panes.searchPane);
    settings.setValue(Key("Settings", "DirPane"), record.panes.dirPane);
    settings.setValue(Key("Settings", "MsgPane"), record.panes.msgPane);
    settings.setValue(Key("Settings", "MsgPaneC"), record.panes.msgPaneC);

    settings.setValue(Key("Settings", "ShowOptions"), record.showOptions ? 1 : 0);
    settings.setValue(Key("Settings", "Autoload"), record.m_autoload);
    settings.setValue(Key("Settings", "Threads"), record.m_threads);
    settings.setValue(Key("Settings", "LongestLine"), record.m_longestLine);
    settings.setValue(Key("Settings", "SkipFolders"), ui::FromFileName(record.m_skipFolders));
    settings.setValue(Key("Settings", "EditorCommand"), ui::FromFileName(record.m_editorCommand));
    settings.setValue(Key("Settings", "MatchingLines"), record.matchingLines ? 1 : 0);
    settings.setValue(Key("Settings", "HighlightMatches"), record.highlightMatches ? 1 : 0);
    settings.setValue(Key("Settings", "OpenAtMatch"), record.m_openAtFirstMatch != 0 ? 1 : 0);
    if (record.window) {
        settings.setValue(Key("Settings", "Left"), record.window->left);
        settings.setValue(Key("Settings", "Top"), record.window->top);
        settings.setValue(Key("Settings", "Right"), record.window->right);
        settings.setValue(Key("Settings", "Bottom"), record.window->bottom);
    }
}

void SettingsStore::LoadFontSettings(LogFont& logFont, const QString& section) const
{
    ReadFont(StoreReader(m_path), logFont, section.toLatin1().constData());
}

bool SettingsStore::SaveFontSettings(const LogFont& logFont, const QString& section) const
{
    const QByteArray name = section.toLatin1();
    return SaveSettings(m_path, [&](QSettings& settings) {
        WriteFont(settings, logFont, name.constData());
    });
}

bool SettingsStore::ResetSearchData() const
{
    return SaveSettings(m_path, [](QSettings& settings) {
        settings.setValue(Key("Paths", "Count"), 0);
        settings.setValue(Key("Extensions", "Count"), 0);
        settings.setValue(Key("Searches", "Count"), 0);
        settings.setValue(Key("Settings", "CurrentPath"), QString());
        settings.setValue(Key("Settings", "LastFile"), QString());
    });
}

bool SettingsStore::ForgetLastFile() const
{
    return SaveSettings(m_path, [](QSettings& settings) {
        settings.setValue(Key("Settings", "LastFile"), QString());
    });
}

bool SettingsStore::IsDeleteAllowed() const
{
    return !platform::CanOpenForReading(m_programDir + "/nokill");
}

} // namespace app
