/*
 * Reads a member's text by taking the first split of its path whose file opens and walking down
 * its containers. ReadMemberText asks the thread's cache first; otherwise FromFile opens the
 * outermost container, and InArchive and Nested call each other once per level until the last
 * member or a PDF page fills the text. One expansion budget made in FromFile serves all the
 * archive levels.
 */
#include "search/MemberText.h"

#include "platform/FileReader.h"
#include "search/ArchiveReader.h"
#include "search/BytesStream.h"
#include "search/ContainerKind.h"
#include "search/ExpansionBudget.h"
#include "search/MemberCache.h"
#include "search/MemberPath.h"
#include "search/PdfText.h"
#include "search/SearchProblem.h"
#include "search/XmlText.h"

#include <cerrno>
#include <vector>

namespace search {
namespace {

// Walks down the members of one split of a member path, from the file to the last member.
class MemberFinder {
public:
    MemberFinder(const MemberPathParts& parts, const InsideLimits& limits, std::string& text)
        : m_parts(parts), m_limits(limits), m_text(text)
    {
    }

    int FromFile(platform::FileReader& file)
    {
        const std::string_view name = BaseNameOf(m_parts.file);
        const ContainerKind kind = KindOfName(name, true, true);
        if (kind == ContainerKind::Pdf) {
            PdfText pdf;
            return pdf.OpenFile(m_parts.file) ? PageOf(pdf) : pdf.Error();
        }
        if (kind == ContainerKind::None)
            return ENOENT;
        ArchiveReader reader;
        // The budget reads its input count from the outermost reader, which is declared first and
        // so outlives it.
        ExpansionBudget budget(m_limits, [&reader] { return reader.BytesIn(); });
        // Points at a local, so m_budget is valid only until FromFile returns.
        m_budget = &budget;
        if (!reader.Open(file, kind == ContainerKind::Compressed, std::string(CompressedMemberName(name))))
            return reader.Error();
        return InArchive(reader, kind, 0);
    }

private:
    int PageOf(const PdfText& pdf)
    {
        const int page = PdfText::PageIndex(m_parts.members.back());
        // A page has to be the last name. For "a.zip{r.pdf}{page 3}" the PDF is opened at depth 1,
        // and two members equal 1 + 1; a further name gives ENOENT.
        if (m_parts.members.size() != m_depthOfPdf + 1 || page < 0 || page >= pdf.PageCount())
            return ENOENT;
        m_text = pdf.PageText(page);
        return 0;
    }

    int InArchive(ArchiveReader& reader, ContainerKind kind, std::size_t depth)
    {
        const std::string& wanted = m_parts.members[depth];
        ArchiveReader::Member member;
        while (true) {
            const ArchiveReader::Next next = reader.NextMember(member);
            if (next == ArchiveReader::Next::End)
                return ENOENT;
            // The budget is asked first, so that running out of it is reported as the limit and
            // not as a broken archive.
            if (next == ArchiveReader::Next::Broken)
                return m_budget->Exceeded() ? kExpansionLimitError : reader.Error();
            // The first regular member of that name wins; later duplicates are not reached.
            if (member.regular && member.name == wanted)
                break;
        }
        // Tested only on the wanted member, so encrypted ones before it do not end the walk.
        if (member.encrypted)
            return kProtectedError;
        BudgetedStream data(reader.Data(), *m_budget);
        // A container named last is not opened: "a.zip{b.zip}" gives the bytes of b.zip.
        if (depth + 1 == m_parts.members.size()) {
            if (kind != ContainerKind::Office)
                return ReadWhole(data);
            XmlText text(data);
            return ReadWhole(text);
        }
        return Nested(data, BaseNameOf(member.name), depth + 1);
    }

    int Nested(ByteStream& data, std::string_view name, std::size_t depth)
    {
        const ContainerKind kind = KindOfName(name, true, true);
        if (kind == ContainerKind::None)
            return ENOENT;
        if (kind == ContainerKind::Pdf) {
            std::string bytes;
            // The PDF is held in memory whole, hence the per-worker memory limit; a failure
            // without a stream error counts as too large.
            if (!ReadAll(data, m_limits.memoryPerWorker, bytes))
                return data.Error() != 0 ? data.Error() : kMemberTooLargeError;
            PdfText pdf;
            m_depthOfPdf = depth;
            return pdf.OpenBytes(std::move(bytes)) ? PageOf(pdf) : pdf.Error();
        }
        ArchiveReader inner;
        if (!inner.Open(data, kind == ContainerKind::Compressed, std::string(CompressedMemberName(name))))
            return m_budget->Exceeded() ? kExpansionLimitError : inner.Error();
        return InArchive(inner, kind, depth);
    }

    int ReadWhole(ByteStream& data)
    {
        if (ReadAll(data, m_limits.maxExpanded, m_text))
            return 0;
        return data.Error() != 0 ? data.Error() : kExpansionLimitError;
    }

    const MemberPathParts& m_parts;
    const InsideLimits& m_limits;
    std::string& m_text;
    ExpansionBudget* m_budget = nullptr;
    std::size_t m_depthOfPdf = 0; // the member index of the PDF's page
};

} // namespace

int ReadMemberText(const std::string& path, const InsideLimits& limits, std::string& text)
{
    // Taking empties the cache, so a second read of the same path goes to the file.
    if (MemberCache::Take(path, text))
        return 0;
    for (const MemberPathParts& parts : MemberPathSplits(path)) {
        platform::FileReader file;
        if (!file.Open(parts.file))
            continue;
        text.clear();
        // The first file that opens decides: its error is returned without trying the later
        // splits.
        return MemberFinder(parts, limits, text).FromFile(file);
    }
    return ENOENT;
}

bool IsMemberOfReadableFile(const std::string& path)
{
    for (const MemberPathParts& parts : MemberPathSplits(path)) {
        platform::FileReader file;
        // Only opening is tested, not the file's kind, so ReadMemberText may still return ENOENT
        // for the path.
        if (file.Open(parts.file))
            return true;
    }
    return false;
}

} // namespace search
