/*
 * Keeps the originals of replaced files so that the last replace can be undone. Each journal
 * object makes one folder on its first Keep, holding a manifest with a line per file: where the
 * backup is, and the size and hash of the contents before and after. Keep has to be called before
 * the file is replaced. UndoLast works from the newest folder on disk alone, and the hashes tell
 * it which files are still as the replace left them. Folder names sort by time, which both
 * UndoLast and Prune rely on.
 */
#include "text/ReplaceJournal.h"

#include "platform/FileReader.h"
#include "platform/FileWriter.h"
#include "text/ContentHash.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace text {
namespace fs = std::filesystem;
namespace {

// A folder without this file is not taken for a journal folder by ReplaceFolders.
constexpr char kManifest[] = "manifest";
// ReadManifest rejects a manifest whose first line differs, so a change of the line format needs a
// change here.
constexpr std::string_view kManifestHeader = "trawlix replace journal 1\n";
constexpr std::size_t kCopyBlock = 1 << 20;

// One manifest line. Only size and hash of the two stamps are stored; the other stamp fields are
// not filled when an entry is read back.
struct Entry {
    std::string backup;
    FileStamp before;
    FileStamp after;
    std::string path;
};

// Leaves no raw tab or line feed in the text, so that in the manifest a tab always parts fields
// and a line feed always ends an entry, even for paths that contain them.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any character but t and n stands for itself, which turns a doubled backslash back into
        // one.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::string Hex(std::uint64_t value)
{
    // 64 bits need at most 16 hex digits, so the conversion always fits; 255 gives ff, without
    // leading zeros.
    char digits[17];
    const auto end = std::to_chars(digits, digits + 16, value, 16).ptr;
    return std::string(digits, end);
}

// Seven fields, in the order ParseEntry expects: the mark F, backup, old size, old hash, new size,
// new hash, path. Sizes are decimal, hashes hexadecimal.
std::string EntryLine(const Entry& entry)
{
    return "F\t" + Escaped(entry.backup) + '\t' + std::to_string(entry.before.size) + '\t'
           + Hex(entry.before.hash) + '\t' + std::to_string(entry.after.size) + '\t'
           + Hex(entry.after.hash) + '\t' + Escaped(entry.path) + '\n';
}

bool ParseNumber(std::string_view text, std::uint64_t& value, int base)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole field has to be a number: 12x stops early and is refused, as is an empty field.
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseEntry(std::string_view line, Entry& entry)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos; the length is then larger than what is left and substr
        // stops at the line's end.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (fields.size() != 7 || fields[0] != "F")
        return false;
    entry.backup = Unescaped(fields[1]);
    entry.path = Unescaped(fields[6]);
    // On false the entry may be partly filled; the caller drops it.
    return ParseNumber(fields[2], entry.before.size, 10) && ParseNumber(fields[3], entry.before.hash, 16)
           && ParseNumber(fields[4], entry.after.size, 10) && ParseNumber(fields[5], entry.after.hash, 16);
}

bool ReadManifest(const std::string& folder, std::vector<Entry>& entries)
{
    std::ifstream in(folder + "/" + kManifest, std::ios::binary);
    std::string line;
    // getline takes the line feed off, while the header constant has it.
    if (!std::getline(in, line) || line + '\n' != kManifestHeader)
        return false;
    while (std::getline(in, line)) {
        Entry entry;
        if (ParseEntry(line, entry))
            entries.push_back(std::move(entry));
    }
    return true;
}

bool WriteManifest(const std::string& folder, const std::vector<Entry>& entries)
{
    std::ofstream out(folder + "/" + kManifest, std::ios::binary | std::ios::trunc);
    out << kManifestHeader;
    for (const Entry& entry : entries)
        out << EntryLine(entry);
    // Buffered output may fail only when flushed, so the state is tested after this.
    out.flush();
    return static_cast<bool>(out);
}

// Streams a file into the sink a block at a time; the hash and size of what was read.
template <typename Sink>
bool StreamFile(const std::string& path, FileStamp& stamp, std::string& error, Sink&& sink)
{
    platform::FileReader file;
    if (!file.Open(path)) {
        error = file.ErrorText();
        return false;
    }
    auto block = std::make_unique_for_overwrite<char[]>(kCopyBlock);
    ContentHash hash;
    stamp.size = 0;
    for (;;) {
        // The size so far is also the offset of the next read.
        const std::size_t got = file.ReadAt(stamp.size, block.get(), kCopyBlock);
        if (got == 0)
            break;
        const std::string_view bytes(block.get(), got);
        hash.Add(bytes);
        stamp.size += got;
        // Error stays untouched here, which is how callers tell a refusing sink from a file that
        // would not open.
        if (!sink(bytes))
            return false;
    }
    stamp.hash = hash.Value();
    return true;
}

bool SameBytes(const FileStamp& one, const FileStamp& other)
{
    return one.size == other.size && one.hash == other.hash;
}

// A copy of the file, checked to hold the bytes of `before` (made with the user's umask off
// for others: it holds what the user's file held).
bool CopyTo(const std::string& path, const std::string& copy, const FileStamp& before,
            std::string& error)
{
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    // Narrowed while the copy is still empty, before any contents are in it.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    FileStamp copied;
    const bool read = StreamFile(path, copied, error, [&](std::string_view bytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    });
    // Closing writes out what is still buffered, and a failure there shows in the test below.
    out.close();
    if (read && out && SameBytes(copied, before))
        return true;
    // An error already set is that of opening the source. Otherwise the stream decides: if it is
    // still good, the bytes were written but did not match.
    if (error.empty())
        error = out ? "the file changed while it was being copied" : "the copy could not be written";
    std::error_code ignored;
    fs::remove(copy, ignored);
    return false;
}

bool Restore(const Entry& entry, std::string& error)
{
    platform::FileWriter writer;
    if (!writer.Open(entry.path)) {
        error = writer.Error();
        return false;
    }
    FileStamp restored;
    if (!StreamFile(entry.backup, restored, error,
                    [&](std::string_view bytes) { return writer.Write(bytes); })) {
        if (error.empty())
            error = writer.Error();
        return false;
    }
    // Tested before the commit, so a damaged backup never takes the place of the file.
    if (!SameBytes(restored, entry.before)) {
        error = "its backup " + entry.backup + " no longer holds the old contents";
        return false;
    }
    if (!writer.Commit()) {
        error = writer.Error();
        return false;
    }
    return true;
}

// Decides by the file's present contents. The old bytes mean there is nothing to do, the new bytes
// mean the backup can go back, and anything else is a later edit that is left alone. A file that
// cannot be read, or a restore that fails, keeps the initial Failed.
FileResult UndoEntry(const Entry& entry)
{
    FileResult result{entry.path, FileOutcome::Failed, 0, {}};
    FileStamp now;
    std::string error;
    if (!StreamFile(entry.path, now, error, [](std::string_view) { return true; })) {
        result.detail = error;
    } else if (SameBytes(now, entry.before)) {
        result.outcome = FileOutcome::Replaced; // never written, or put back already
    } else if (!SameBytes(now, entry.after)) {
        result.outcome = FileOutcome::Changed;
        result.detail = "it changed after the replace";
    } else if (Restore(entry, result.detail)) {
        result.outcome = FileOutcome::Replaced;
    }
    return result;
}

std::vector<std::string> ReplaceFolders(const std::string& root)
{
    std::vector<std::string> folders;
    std::error_code error;
    // A root that cannot be opened gives an empty range, hence no folders.
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        if (entry.is_directory(error) && fs::exists(entry.path() / kManifest, error))
            folders.push_back(entry.path().string());
    }
    // Oldest first, as the names begin with a fixed-width time.
    std::sort(folders.begin(), folders.end());
    return folders;
}

} // namespace

std::string ReplaceJournal::DefaultRoot()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative or empty value is passed over in favour of the folder under HOME.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    return base + "/trawlix/replace-journal";
}

ReplaceJournal::ReplaceJournal(std::string root, BackupPlace place)
    : m_root(std::move(root)), m_place(place)
{
}

bool ReplaceJournal::MakeFolder(std::string& error)
{
    std::error_code failure;
    // A failure here is not reported at once; it shows when the folder inside the root cannot be
    // made.
    fs::create_directories(m_root, failure);
    fs::permissions(m_root, fs::perms::owner_all, failure);
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{floor<nanoseconds>(now - day)};
    char stamp[48];
    // Largest unit first and padded with zeros, so that text order is time order: 5 nanoseconds
    // are written 000000005. The 25 characters fit the buffer. The time is UTC, so a change of
    // local time does not upset the order.
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d-%09lld", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()),
                  static_cast<long long>(time.subseconds().count()));
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << m_root << '/' << stamp << '-' << std::hex << (random() & 0xffff);
        // Returns false without an error when the name is already taken, and then another random
        // suffix is tried; a real error ends the loop below.
        if (fs::create_directory(name.str(), failure)) {
            m_folder = name.str();
            fs::permissions(m_folder, fs::perms::owner_all, failure);
            // A manifest with only the header makes the folder recognizable and gives Keep
            // something to append to.
            if (WriteManifest(m_folder, {}))
                return true;
            error = "cannot write the journal in " + m_folder;
            return false;
        }
        if (failure) {
            error = "cannot make the journal folder in " + m_root + ": " + failure.message();
            return false;
        }
    }
    error = "cannot make the journal folder in " + m_root;
    return false;
}

std::string ReplaceJournal::BackupPath(std::size_t index, const std::string& path) const
{
    if (m_place == BackupPlace::Journal)
        return m_folder + "/" + std::to_string(index);
    std::string backup = path + ".bak";
    std::error_code error;
    // Tries a.txt.bak, then a.txt.bak.2, a.txt.bak.3 and so on until a name is free. The link
    // itself is looked at, so a dangling link counts as taken too.
    for (int next = 2; fs::exists(fs::symlink_status(backup, error)); ++next)
        backup = path + ".bak." + std::to_string(next);
    return backup;
}

bool ReplaceJournal::Keep(std::size_t index, const std::string& path, const FileStamp& before,
                          const FileStamp& after, std::string& error)
{
    // Workers call this at the same time. The lock keeps them from making two folders, choosing
    // the same free backup name or mixing their manifest lines.
    const std::lock_guard<std::mutex> hold(m_lock);
    // Made only when a first file is about to be replaced, so a run that replaces nothing leaves
    // no folder.
    if (m_folder.empty() && !MakeFolder(error))
        return false;
    const std::string backup = BackupPath(index, path);
    std::error_code failure;
    // Links are resolved first, so that the hard link is to the file itself and not to a symbolic
    // link.
    const fs::path target = fs::canonical(path, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    // Costs no copying, but relies on the replace renaming a new file into place: writing into the
    // old one would change the backup as well. Where no link can be made, such as on another file
    // system, the bytes are copied.
    fs::create_hard_link(target, backup, failure);
    if (failure && !CopyTo(path, backup, before, error))
        return false;
    std::ofstream manifest(m_folder + "/" + kManifest, std::ios::binary | std::ios::app);
    manifest << EntryLine(Entry{backup, before, after, path});
    // Flushed now so that a failure is known while the caller can still leave the file unreplaced.
    manifest.flush();
    if (!manifest) {
        error = "cannot write the journal in " + m_folder;
        return false;
    }
    return true;
}

bool ReplaceJournal::UndoLast(const std::string& root, std::vector<FileResult>& results,
                              std::string& error)
{
    const std::vector<std::string> folders = ReplaceFolders(root);
    std::vector<Entry> entries;
    if (folders.empty() || !ReadManifest(folders.back(), entries)) {
        error = "there is no replace to undo";
        return false;
    }
    // The files were noted as they were written, on many threads: put back in the paths' order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& one, const Entry& other) { return one.path < other.path; });
    std::vector<Entry> kept;
    for (const Entry& entry : entries) {
        results.push_back(UndoEntry(entry));
        // Files not put back stay in the manifest with their backups, so a later undo can try them
        // again.
        if (results.back().outcome != FileOutcome::Replaced)
            kept.push_back(entry);
    }
    std::error_code ignored;
    // Once the folder is gone the next older replace becomes the last one. Backups placed beside
    // their files are outside it and remain.
    if (kept.empty())
        fs::remove_all(folders.back(), ignored);
    else
        WriteManifest(folders.back(), kept);
    return true;
}

void ReplaceJournal::Prune(const std::string& root, int keep)
{
    const std::vector<std::string> folders = ReplaceFolders(root);
    std::error_code ignored;
    // With 5 folders and keep 2, indices 0 to 2 go and the newest two stay. Adding on the left
    // avoids a subtraction that would wrap when there are fewer folders than keep; a negative keep
    // counts as 0 and removes them all.
    for (std::size_t i = 0; i + std::max(keep, 0) < folders.size(); ++i)
        fs::remove_all(folders[i], ignored);
}

} // namespace text
