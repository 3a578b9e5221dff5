#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

using Members = std::vector<std::pair<std::string, std::string>>; // name, bytes

// An archive's bytes written with libarchive: format "zip", "7zip", "ustar", "cpio", "iso9660"
// or "raw" (one member, compressed alone), filter "" or "gzip", "bzip2", "xz", "zstd", "lz4";
// passphrase encrypts a zip's members.
std::string ArchiveBytes(std::string_view format, std::string_view filter, const Members& members,
                         std::string_view passphrase = {});

// An office document: a zip of its parts, the XML text as given.
inline std::string ZipOf(const Members& members)
{
    return ArchiveBytes("zip", "", members);
}

// A PDF of the pages given, each page's lines set in Helvetica, written out by hand with a
// correct cross-reference table.
std::string PdfBytes(const std::vector<std::vector<std::string>>& pages);

} // namespace testsupport
