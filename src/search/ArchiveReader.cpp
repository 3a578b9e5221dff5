/*
 * Feeds libarchive from a file or from another stream and hands out the archive's members one at a
 * time. Both Open methods set up a Source and leave the rest to OpenSource, which chooses the
 * formats and registers the callbacks; libarchive then pulls its bytes through them. NextMember
 * moves to a header and restarts MemberData, through which the caller reads that member's bytes
 * before asking for the next. An error in one member stays in MemberData, while a fatal one is
 * copied to the reader and ends the walk.
 */
#include "search/ArchiveReader.h"

#include "platform/FileReader.h"
#include "search/SearchProblem.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace search {
namespace {

// Bytes asked of the file or the outer member per read: large enough that the reads do not
// show next to decompression.
constexpr std::size_t kBlock = 256 << 10;

// Named one by one because libarchive's call for all filters would also enable some that run
// outside programs.
void SupportDecompressors(archive* reader)
{
    archive_read_support_filter_gzip(reader);
    archive_read_support_filter_bzip2(reader);
    archive_read_support_filter_xz(reader);
    archive_read_support_filter_lzma(reader);
    archive_read_support_filter_zstd(reader);
    archive_read_support_filter_lz4(reader);
    archive_read_support_filter_compress(reader);
}

} // namespace

// Where the archive's bytes come from: a file read at a position of its own, or a stream.
struct ArchiveReader::Source {
    platform::FileReader* file = nullptr;
    ByteStream* stream = nullptr;
    std::uint64_t position = 0;
    std::size_t blockSize = kBlock;
    std::unique_ptr<char[]> block;
};

ArchiveReader::ArchiveReader() = default;

ArchiveReader::~ArchiveReader()
{
    if (m_archive)
        archive_read_free(m_archive);
}

// The block is one byte larger than a small file, so a file of 1000 bytes gets 1001 and an empty
// one still gets a block of 1. The file is kept by pointer and must stay open while members are
// read.
bool ArchiveReader::Open(platform::FileReader& file, bool compressed, std::string singleName)
{
    m_source = std::make_unique<Source>();
    m_source->file = &file;
    // A small file is read whole at once, without a block larger than itself.
    m_source->blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, file.Size() + 1));
    return OpenSource(compressed, std::move(singleName));
}

bool ArchiveReader::Open(ByteStream& source, bool compressed, std::string singleName)
{
    m_source = std::make_unique<Source>();
    m_source->stream = &source;
    return OpenSource(compressed, std::move(singleName));
}

bool ArchiveReader::OpenSource(bool compressed, std::string singleName)
{
    if (m_archive)
        archive_read_free(m_archive);
    m_archive = archive_read_new();
    m_singleName = std::move(singleName);
    m_error = 0;
    SupportDecompressors(m_archive);
    if (compressed) {
        archive_read_support_format_tar(m_archive);
        archive_read_support_format_cpio(m_archive);
        // Raw accepts data of whatever content as a single member, and bids lower than tar and
        // cpio, which therefore win when they recognize the data. The set of all formats below
        // does not include raw, so a file that is no archive fails there.
        archive_read_support_format_raw(m_archive);
    } else {
        archive_read_support_format_all(m_archive);
    }
    archive_read_set_read_callback(m_archive, ReadCallback);
    // A stream can only go forward, so it gets neither callback and libarchive has to read through
    // what it would skip.
    if (m_source->file) {
        archive_read_set_seek_callback(m_archive, SeekCallback);
        archive_read_set_skip_callback(m_archive, SkipCallback);
    }
    m_source->block = std::make_unique_for_overwrite<char[]>(m_source->blockSize);
    // libarchive keeps this pointer, so the Source must live as long as the archive does; the
    // destructor frees the archive in its body, before m_source is destroyed.
    archive_read_set_callback_data(m_archive, m_source.get());
    if (archive_read_open1(m_archive) != ARCHIVE_OK) {
        m_error = kDamagedError;
        return false;
    }
    return true;
}

ArchiveReader::Next ArchiveReader::NextMember(Member& member)
{
    if (m_error != 0)
        return Next::Broken;
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(m_archive, &entry);
    if (status == ARCHIVE_EOF)
        return Next::End;
    // A warning still comes with a usable entry; the codes below it, ARCHIVE_FAILED and
    // ARCHIVE_FATAL, do not.
    if (status < ARCHIVE_WARN) {
        // The call returns negative values when it cannot tell, hence the test for more than 0.
        m_error = archive_read_has_encrypted_entries(m_archive) > 0 ? kProtectedError : kDamagedError;
        return Next::Broken;
    }
    const char* name = archive_entry_pathname(entry);
    // The one file of a compressed file has no name of its own inside it.
    const bool single = archive_format(m_archive) == ARCHIVE_FORMAT_RAW;
    member.name = single ? m_singleName : name ? name : "";
    member.regular = archive_entry_filetype(entry) == AE_IFREG;
    member.encrypted = archive_entry_is_encrypted(entry) != 0;
    // Clears the error of the member before, so that one damaged member does not make the next
    // unreadable.
    m_data.Restart(member.encrypted);
    return Next::Member;
}

std::uint64_t ArchiveReader::BytesIn() const
{
    // Filter -1 is the last of the chain, the one next to the source, so this counts compressed
    // bytes.
    return m_archive ? static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(m_archive, -1), 0))
                     : 0;
}

void ArchiveReader::MemberData::Restart(bool encrypted)
{
    m_error = 0;
    m_encrypted = encrypted;
}

// Returns 0 both at the member's end and after a failure, and goes on returning 0 once it has
// failed; Error tells the two apart.
std::size_t ArchiveReader::MemberData::Read(char* target, std::size_t length)
{
    if (m_error != 0)
        return 0;
    la_ssize_t got;
    do {
        got = archive_read_data(m_reader.m_archive, target, length);
    } while (got == ARCHIVE_RETRY);
    if (got >= 0)
        return static_cast<std::size_t>(got);
    // A warning (a zip member's check sum) or a failure breaks off this member, a fatal error
    // the archive.
    m_error = m_encrypted || archive_read_has_encrypted_entries(m_reader.m_archive) > 0 ? kProtectedError
                                                                                  : kDamagedError;
    // From here on NextMember returns Broken without calling libarchive again.
    if (got == ARCHIVE_FATAL)
        m_reader.m_error = m_error;
    return 0;
}

// The block belongs to the Source and is overwritten by the next call. Returning 0 tells
// libarchive that the input has ended.
long ArchiveReader::ReadCallback(archive*, void* data, const void** block)
{
    auto& source = *static_cast<Source*>(data);
    *block = source.block.get();
    std::size_t got;
    if (source.file) {
        got = source.file->ReadAt(source.position, source.block.get(), source.blockSize);
    } else {
        got = source.stream->Read(source.block.get(), source.blockSize);
        // Without this a broken outer member would look like an archive that simply ends here.
        if (got == 0 && source.stream->Error() != 0)
            return ARCHIVE_FATAL;
    }
    source.position += got;
    return static_cast<long>(got);
}

// The base stays 0 for SEEK_SET. In a file of 1000 bytes, an offset of -22 from SEEK_END moves the
// position to 978.
std::int64_t ArchiveReader::SeekCallback(archive*, void* data, std::int64_t offset, int whence)
{
    auto& source = *static_cast<Source*>(data);
    const auto size = static_cast<std::int64_t>(source.file->Size());
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<std::int64_t>(source.position);
    else if (whence == SEEK_END)
        base = size;
    const std::int64_t target = base + offset;
    if (target < 0)
        return ARCHIVE_FATAL;
    source.position = static_cast<std::uint64_t>(target);
    return target;
}

// Skips no further than the file's end and returns what was really skipped: at position 900 of
// 1000, a request for 300 gives 100.
std::int64_t ArchiveReader::SkipCallback(archive*, void* data, std::int64_t request)
{
    auto& source = *static_cast<Source*>(data);
    const auto size = source.file->Size();
    const std::uint64_t skipped =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(request, 0)),
                                size > source.position ? size - source.position : 0);
    source.position += skipped;
    return static_cast<std::int64_t>(skipped);
}

} // namespace search
