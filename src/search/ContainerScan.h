#pragma once

#include "search/ArchiveReader.h"
#include "search/ContainerKind.h"
#include "search/WalkRules.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {
class DirectoryListing;
}

namespace search {

class ByteStream;
class ExpansionBudget;
class FileScanner;
class PdfText;
class WalkOutput;

// The walk's look inside one archive or document: each member that fits the walk's file
// specification (every member of an archive whose own name fits it; the text parts of a
// document) is tested as a file would be, decompressed as a stream on the calling thread, and
// found under its member path (MemberPath.h). Archives inside are entered to the depth the
// limits allow. What cannot be read is a problem of the member, or of the archive when the
// archive itself broke off or expanded past its limits, which ends the look inside it.
class ContainerScan {
public:
    ContainerScan(const WalkRules& rules, FileScanner& scanner, WalkOutput& output);

    // The file named at entry of directory, at path, of the kind its name says, tested for
    // the walk's specification pattern spec.
    void Search(const platform::DirectoryListing& directory, std::size_t entry,
                const std::string& path, ContainerKind kind, const std::string& spec);

private:
    struct Level {
        const std::string& path;
        std::string_view name; // the container's own name, the last part of its path
        ContainerKind kind;
        bool allMembers; // the container's own name fits the specification
        int depth;       // 1 for a file the walk met
    };

    void SearchArchive(ArchiveReader& reader, const Level& level);
    void SearchMember(ArchiveReader& reader, const Level& level,
                      const ArchiveReader::Member& member);
    void SearchNested(ByteStream& data, const std::string& path, std::string_view name,
                      ContainerKind kind, const Level& outer);
    void SearchPdf(const PdfText& pdf, const std::string& path);
    void SearchStream(ByteStream& data, const std::string& path);
    bool Stopped() const;

    const WalkRules& m_rules;
    FileScanner& m_scanner;
    WalkOutput& m_output;
    ExpansionBudget* m_budget = nullptr; // the file being looked inside
    const std::string* m_spec = nullptr;
};

} // namespace search
