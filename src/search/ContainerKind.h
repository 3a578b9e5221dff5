#pragma once

#include <string_view>

namespace search {

// What a file's name says is inside it, for a search that looks inside archives (Archive: zip,
// 7z, tar, cpio, iso and the compressed tars; Compressed: one compressed file, gz, xz, bz2,
// zstd, lz4, lzma) or documents (Office: the office and e-book formats that are zips of XML;
// Pdf). Names are compared without case.
enum class ContainerKind { None, Archive, Compressed, Office, Pdf };

ContainerKind KindOfName(std::string_view name, bool archives, bool documents);

// Whether a member of an office document holds its text: the body, headers, footers and notes
// of a text document, the shared strings of a workbook, the slides and notes of a
// presentation, the content of an OpenDocument, the pages of an e-book.
bool IsTextPart(std::string_view documentName, std::string_view member);

// The name of the one file that a compressed file holds: its own name without the suffix
// ("app.log.gz" holds "app.log"; "x.tgz" is an archive, never this).
std::string_view CompressedMemberName(std::string_view name);

} // namespace search
