#pragma once

#include "platform/FileReader.h"
#include "platform/FileStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace text {

class CTextBuf;

// What became of a loaded file on disk since it was last looked at.
enum class DiskChange {
    None,      // nothing the lines show (the file was only touched, or its growth is not read)
    Grown,     // bytes were added at its end
    Truncated, // it is shorter than the lines it was loaded into
    Rewritten, // its bytes before the end changed (written anew in place)
    Replaced,  // another file has its name now (a log rotated, a file saved by renaming)
    Deleted,   // nothing has its name any more
};

// Follows a file that a buffer shows, by its name as `tail -F` does: tells what became of it
// and takes what it gained into the buffer, reading only the new bytes.
//
// Open it before the buffer loads the file, Loaded after: the file the follower holds open is
// the one the load read, so a file replaced while it loads is seen as replaced afterwards.
// Rewritten is told when the first or the last 4 KiB the follower knows of the file (those
// before its known end) are no longer the same; a change of the bytes between them that keeps
// the size is not seen.
class FileFollower {
public:
    static constexpr std::size_t kSampleBytes = 4096;
    // A growth larger than this is not read into the buffer: the file is better loaded anew.
    static constexpr std::uint64_t kMaxGrowth = 256 << 20;

    FileFollower();
    ~FileFollower();
    FileFollower(const FileFollower&) = delete;
    FileFollower& operator=(const FileFollower&) = delete;

    // Starts following the file under the name; false when it cannot be opened (then Look
    // tells Replaced once a file appears under the name).
    bool Open(const std::string& path);
    // The buffer has loaded the file: its lines end GetLoadedSize() bytes into it.
    void Loaded(const CTextBuf& buffer);
    // The buffer's lines were written over the file under the name: that file is followed
    // from its end on, so that the write is not taken for a change.
    void Written(const CTextBuf& buffer);
    // Stops following: Look tells nothing any more.
    void Close();
    const std::string& Path() const { return m_path; }

    // What became of the file since it was loaded or grew into the buffer. Deleted is told
    // once; the file that appears under the name later is Replaced.
    DiskChange Look();
    // After Grown: takes the bytes the file gained into the buffer, as lines as the load would
    // have taken them (the last line made whole when it had no line end yet). False, with the
    // buffer unchanged, when that cannot be done and the file is to be loaded anew: a binary or
    // UTF-16 file, a load that stopped before the file's end, a file whose start now reads as
    // another kind, a growth over kMaxGrowth. A growth that holds an end mark or a line over the
    // longest allowed is taken up to there; the file is then followed no further (Stopped).
    bool TakeGrowth(CTextBuf& buffer);
    // Growth past an end mark or an over-long line is not read, nor after a load that stopped
    // before the file's end.
    bool Stopped() const { return m_stopped; }

private:
    struct Samples {
        std::string head;
        std::string tail;
        bool operator==(const Samples&) const = default;
    };
    void Adopt(const CTextBuf& buffer, std::uint64_t size, bool whole);
    Samples ReadSamples(std::uint64_t size) const;
    std::string ReadRange(std::uint64_t begin, std::uint64_t end) const;
    void FindLastLine(const CTextBuf& buffer);
    bool CanGrow(const CTextBuf& buffer, std::uint64_t size) const;

    std::string m_path;
    platform::FileReader m_file;
    std::optional<platform::FileStatus> m_status; // the file followed, while it has the name
    bool m_deletedTold = false;
    bool m_followable = false; // its growth can be read into the buffer
    bool m_stopped = false;
    std::uint64_t m_size = 0;          // the bytes the buffer's lines were taken from
    std::uint64_t m_lastLineStart = 0; // where the last line begins; m_size when it has ended
    bool m_endsWithCr = false;         // a line feed that follows belongs to that line end
    Samples m_samples;
    std::unique_ptr<char[]> m_growth;  // the bytes read from the last line's start on
    std::size_t m_growthCapacity = 0;
};

} // namespace text
