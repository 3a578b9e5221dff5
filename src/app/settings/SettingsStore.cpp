#include "app/settings/SettingsStore.h"

#include "platform/FileReader.h"
#include "platform/Paths.h"
#include "search/SearchCrit.h"
#include "ui/AppTitle.h"
#include "ui/TextCodec.h"

#include "app/settings/ProfileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace app {
namespace {

constexpr int kByteMask = 0xff;

struct ListKeys {
    const char* section;
    const char* entryPrefix;
};

constexpr ListKeys kPathsKeys{"Paths", "Path"};
constexpr ListKeys kExtensionsKeys{"Extensions", "Extension"};
constexpr ListKeys kSearchesKeys{"Searches", "Search"};

// The three history lists, in the order of SettingsStore's known lists.
struct HistoryList {
    ListKeys keys;
    QStringList SettingsRecord::*entries;
};
constexpr HistoryList kHistoryLists[] = {{kPathsKeys, &SettingsRecord::paths},
    {kExtensionsKeys, &SettingsRecord::extensions}, {kSearchesKeys, &SettingsRecord::searches}};
static_assert(std::size(kHistoryLists) == SettingsStore::kHistoryListCount);

QString Key(const char* section, const char* name)
{
    return QString::fromLatin1(section) + u'/' + QString::fromLatin1(name);
}

// Far more than the program writes (its history lists hold at most 60 entries of 511
// characters): a larger file is none of its own.
constexpr std::uint64_t kMaxFileSize = 1 << 20;

// The settings file's text. Only a regular file (or a link to one) of at most kMaxFileSize is
// read: a FIFO would keep the reader waiting, a device such as /dev/zero never ends. Such a
// file is refused with its reason; one that is missing or cannot be opened is simply not read.
struct StoredFile {
    bool read = false;
    QByteArray text;
    const char* refused = nullptr;
};

StoredFile ReadStoredFile(const QString& path)
{
    platform::FileReader file;
    if (!file.Open(QFile::encodeName(path).toStdString()))
        return {false, {}, file.Error() == 0 ? "is not a regular file" : nullptr};
    if (file.Size() > kMaxFileSize)
        return {false, {}, "is larger than 1 MiB"};
    QByteArray text(static_cast<qsizetype>(file.Size()), Qt::Uninitialized);
    text.truncate(static_cast<qsizetype>(file.ReadAt(0, text.data(), file.Size())));
    return {true, text, nullptr};
}

QString SetAsidePath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

// The store's values: what can be read of the file is read (a damaged line costs only its own
// key); a file that cannot be read gives the defaults. The file is read afresh each time, never
// from Qt's cache of settings files, which can miss a change made within the same moment.
class StoreReader {
public:
    explicit StoreReader(const QString& path)
    {
        const StoredFile file = ReadStoredFile(path);
        if (file.read)
            ProfileFormat::Parse(file.text, m_values);
        else if (file.refused != nullptr)
            std::fprintf(stderr,
                         "trawlix: the settings file %s %s: it is not read, and the next save "
                         "moves it to %s\n",
                         qPrintable(path), file.refused, qPrintable(SetAsidePath(path)));
    }

    // The list as its stored count says.
    QStringList List(const ListKeys& keys) const { return List(keys, Int(keys.section, "Count", 0)); }

    int Int(const char* section, const char* name, int fallback) const
    {
        bool ok = false;
        const int value = m_values.value(Key(section, name)).toInt(&ok);
        return ok ? value : fallback;
    }

    // Invalid when the file does not hold the key.
    QVariant Value(const QString& key) const { return m_values.value(key); }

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

// atof: the longest number at the start of the text, after blanks; nothing when there is none.
// Read without the locale, which the store's "%f" text does not follow either.
std::optional<double> LeadingNumber(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool InRange(double value, const SettingSpec& spec)
{
    return value >= spec.low && value <= spec.high;
}

bool FitsLength(qsizetype length, const SettingSpec& spec)
{
    return spec.maxLength == 0 || length <= static_cast<qsizetype>(spec.maxLength);
}

// A stored value as the setting takes it; what the program could not have written (not a
// number, out of range, a text the page would refuse) reads as the default.
Settings::Value ReadValue(std::size_t index, const QVariant& stored)
{
    const SettingSpec& spec = kSettingsSchema[index];
    if (!stored.isValid())
        return Settings::DefaultOf(index);
    bool ok = false;
    const int number = stored.toInt(&ok);
    const QString text = stored.toString();
    switch (spec.type) {
    case SettingType::Int:
        if (ok && InRange(number, spec))
            return number;
        break;
    case SettingType::Flag:
        if (ok)
            return number;
        break;
    case SettingType::Byte:
        if (ok)
            return number & kByteMask;
        break;
    case SettingType::Number:
        if (const std::optional<double> value = LeadingNumber(text); value && InRange(*value, spec))
            return static_cast<float>(*value);
        break;
    case SettingType::Text:
        if (FitsLength(text.size(), spec))
            return text;
        if (spec.overlong == Overlong::Cut)
            return text.left(static_cast<qsizetype>(spec.maxLength));
        break;
    case SettingType::Bytes:
        if (spec.formerDefault != nullptr && text == QLatin1String(spec.formerDefault))
            break;
        if (std::string bytes = ui::ToFileName(text);
            FitsLength(static_cast<qsizetype>(bytes.size()), spec)
            && (spec.problem == nullptr || spec.problem(bytes).isEmpty()))
            return bytes;
        break;
    }
    return Settings::DefaultOf(index);
}

// A value as the settings file keeps it.
QString StoredText(std::size_t index, const Settings::Value& value)
{
    switch (kSettingsSchema[index].type) {
    case SettingType::Int:
    case SettingType::Byte:
        return QString::number(std::get<int>(value));
    case SettingType::Flag:
        return QString::number(std::get<int>(value) != 0 ? 1 : 0);
    case SettingType::Number:
        return QString::asprintf("%f", static_cast<double>(std::get<float>(value)));
    case SettingType::Text:
        return std::get<QString>(value);
    case SettingType::Bytes:
        break;
    }
    return ui::FromFileName(std::get<std::string>(value));
}

QString Key(const SettingSpec& spec)
{
    return Key(spec.section, spec.key);
}

bool HoldsInt(const QVariant& stored)
{
    bool ok = false;
    stored.toInt(&ok);
    return ok;
}

bool IsWindowEdge(std::size_t index)
{
    return index == IntKey("Left").Index() || index == IntKey("Top").Index()
        || index == IntKey("Right").Index() || index == IntKey("Bottom").Index();
}

// A file the store does not read is moved aside whole; false when it could not be.
bool MoveAside(const QString& path, const QString& aside)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(path).toStdString(),
                            QFile::encodeName(aside).toStdString(), error);
    if (!error)
        return true;
    std::fprintf(stderr, "trawlix: the settings file %s could not be moved to %s: %s\n",
                 qPrintable(path), qPrintable(aside), error.message().c_str());
    return false;
}

void KeepCopy(const QString& path, const QString& aside)
{
    QFile::remove(aside);
    if (!QFile::copy(path, aside))
        std::fprintf(stderr, "trawlix: the damaged settings file %s could not be copied to %s\n",
                     qPrintable(path), qPrintable(aside));
}

// Before a settings file that did not parse is written over, a copy of it is kept beside it
// (NAME.bak), so that what the program could not read is not lost with the save; a file it does
// not read at all (ReadStoredFile) is moved there whole. False when that could not be done: the
// file is then left alone.
bool SetAsideDamagedFile(const QString& path)
{
    const StoredFile file = ReadStoredFile(path);
    if (file.refused != nullptr)
        return MoveAside(path, SetAsidePath(path));
    QSettings::SettingsMap ignored;
    if (file.read && !ProfileFormat::Parse(file.text, ignored))
        KeepCopy(path, SetAsidePath(path));
    return true;
}

// The settings file holds the search history and the paths searched: a folder made for it is
// its owner's alone (0700), and so is the file when it is made (0600); a save keeps the mode of
// the file it replaces.
void MakePrivateFolders(const QString& path)
{
    QStringList missing;
    for (QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString& folder : missing)
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void MakePrivateFile(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists() && !info.isSymLink()
        && file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFile::ReadOwner | QFile::WriteOwner))
        file.close();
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

// How long a save waits for another process's save of the same file to end; then it saves
// regardless, since a save that never happens loses more.
constexpr int kSaveLockWaitMs = 10000;
constexpr int kSaveLockRetryMs = 5;

// QLockFile's own wait doubles its sleep after each try, so that among a few waiting processes
// one can sleep past many turns; a save takes milliseconds, so this one looks again often. Only
// a turn another process holds is waited for: a folder that takes no lock file is no reason.
void TakeTurn(QLockFile& turn)
{
    const QDeadlineTimer deadline(kSaveLockWaitMs);
    while (!turn.tryLock(0) && turn.error() == QLockFile::LockFailedError
           && !deadline.hasExpired())
        QThread::msleep(kSaveLockRetryMs);
}

// One save: the file is replaced whole (a temporary file renamed over it), so a crash while
// saving never leaves half a file; a save that fails is said on standard error. Saves of the
// file by several processes take turns, so that each reads what the one before wrote. (QSettings
// keeps NAME.lock for its own writes, hence another name.)
bool SaveSettings(const QString& path, const std::function<void(QSettings&)>& write)
{
    MakePrivateFolders(path);
    QLockFile turn(path + QStringLiteral(".saving"));
    TakeTurn(turn);
    if (!SetAsideDamagedFile(path))
        return false;
    MakePrivateFile(path);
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

// The entries another process stored since this one read or wrote the list (those the file
// holds beyond `known`) are newer than what this one had then: they go after this process's own
// new entries and before its older ones, unless it has them already (case ignored, as the combo
// boxes match them), so that the first 20 stored are the newest of both.
QStringList MergedList(const QStringList& ours, const QStringList& stored, const QStringList& known)
{
    QStringList merged;
    QStringList older;
    for (const QString& entry : ours)
        (known.contains(entry) ? older : merged).append(entry);
    for (const QString& entry : stored)
        if (!known.contains(entry) && !ours.contains(entry, Qt::CaseInsensitive))
            merged.append(entry);
    return merged + older;
}

} // namespace

// Where QSettings keeps the user's file of the organisation and application, named without
// QSettings, which would open the file (and wait on a FIFO) when it is made.
SettingsStore::SettingsStore()
    : SettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                    + QStringLiteral("/Morvane/") + ui::kSettingsName + QStringLiteral(".ini"))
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
    record.windowStored = true;
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const QVariant stored = store.Value(Key(kSettingsSchema[i]));
        record.settings.SetAt(i, ReadValue(i, stored));
        if (IsWindowEdge(i))
            record.windowStored &= HoldsInt(stored);
    }
    record.deleteAllowed = IsDeleteAllowed();
    KnowLists(record);
}

void SettingsStore::KnowLists(const SettingsRecord& record) const
{
    for (std::size_t i = 0; i < kHistoryListCount; ++i)
        m_known[i] = record.*kHistoryLists[i].entries;
}

// Read again under the save's turn: what another process saved since this one read the file
// is merged in, not written over.
bool SettingsStore::Write(const SettingsRecord& record) const
{
    return SaveSettings(m_path, [this, &record](QSettings& settings) {
        const StoreReader stored(m_path);
        SettingsRecord merged = record;
        for (std::size_t i = 0; i < kHistoryListCount; ++i) {
            const HistoryList& list = kHistoryLists[i];
            merged.*list.entries =
                MergedList(record.*list.entries, stored.List(list.keys), m_known[i]);
        }
        WriteRecord(settings, merged);
        KnowLists(merged);
    });
}

void SettingsStore::WriteRecord(QSettings& settings, const SettingsRecord& record)
{
    WriteList(settings, kPathsKeys, record.paths);
    WriteList(settings, kExtensionsKeys, record.extensions);
    WriteList(settings, kSearchesKeys, record.searches);
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (!record.windowMinimised || !IsWindowEdge(i))
            settings.setValue(Key(kSettingsSchema[i]), StoredText(i, record.settings.At(i)));
}

bool SettingsStore::ResetSearchData() const
{
    KnowLists(SettingsRecord{});
    return SaveSettings(m_path, [](QSettings& settings) {
        settings.setValue(Key("Paths", "Count"), 0);
        settings.setValue(Key("Extensions", "Count"), 0);
        settings.setValue(Key("Searches", "Count"), 0);
        settings.setValue(Key(BytesKey("CurrentPath").Spec()), QString());
        settings.setValue(Key(BytesKey("LastFile").Spec()), QString());
    });
}

bool SettingsStore::ForgetLastFile() const
{
    return SaveSettings(m_path, [](QSettings& settings) {
        settings.setValue(Key(BytesKey("LastFile").Spec()), QString());
    });
}

bool SettingsStore::IsDeleteAllowed() const
{
    return !platform::CanOpenForReading(m_programDir + "/nokill");
}

} // namespace app
