#pragma once

#include "search/ByteStream.h"

#include <cstdint>
#include <memory>
#include <string>

struct archive;

namespace platform {
class FileReader;
}

namespace search {

// One archive read member by member through libarchive, each member's bytes decompressed as a
// stream: from an open file (which the reader may seek in: zip, 7z and iso need it) or from the
// bytes of an outer archive's member, read once. Formats: for an archive, every one libarchive
// reads; for a compressed file, tar and cpio (a .tar.gz) or else the one file it holds, whose
// name the caller gives. Only the decompressors built into libarchive are used, never an
// outside program.
class ArchiveReader {
public:
    enum class Next { Member, End, Broken };
    struct Member {
        std::string name;
        bool regular = false;   // a file, not a folder, link or device
        bool encrypted = false; // its bytes need a password
    };

    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // compressed: the file is one compressed file (or a compressed tar or cpio), whose one
    // member is named singleName. False when it reads as no archive (Error says why).
    bool Open(platform::FileReader& file, bool compressed, std::string singleName = {});
    bool Open(ByteStream& source, bool compressed, std::string singleName = {});

    // The next member's header, after the bytes of the one before (read or not).
    Next NextMember(Member& member);
    // The current member's bytes, from its start.
    ByteStream& Data() { return m_data; }
    // Bytes read of the archive itself so far (before decompression).
    std::uint64_t BytesIn() const;
    // kDamagedError or kProtectedError once the archive broke off.
    int Error() const { return m_error; }

private:
    class MemberData : public ByteStream {
    public:
        explicit MemberData(ArchiveReader& reader) : m_reader(reader) {}
        std::size_t Read(char* target, std::size_t length) override;
        int Error() const override { return m_error; }
        void Restart(bool encrypted);

    private:
        ArchiveReader& m_reader;
        int m_error = 0;
        bool m_encrypted = false;
    };

    struct Source;
    bool OpenSource(bool compressed, std::string singleName);
    static long ReadCallback(archive*, void* data, const void** block);
    static std::int64_t SeekCallback(archive*, void* data, std::int64_t offset, int whence);
    static std::int64_t SkipCallback(archive*, void* data, std::int64_t request);

    archive* m_archive = nullptr;
    std::unique_ptr<Source> m_source;
    MemberData m_data{*this};
    std::string m_singleName;
    int m_error = 0;
};

} // namespace search
