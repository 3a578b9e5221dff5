/*
 * Searches inside one container file and reports matches and problems under paths that lead
 * through the container to the member. Search opens the file and SearchArchive walks its members;
 * SearchMember picks those worth reading and sends plain ones to SearchStream and containers to
 * SearchNested, which may call SearchArchive again one level deeper. PDF files take a way of their
 * own, page by page. Search sets m_spec and m_budget for the levels below it, so the other methods
 * of the walk rely on being called from there.
 */
#include "search/ContainerScan.h"

#include "platform/DirectoryListing.h"
#include "platform/FileReader.h"
#include "platform/Wildcard.h"
#include "search/ArchiveReader.h"
#include "search/BytesStream.h"
#include "search/ChainedStream.h"
#include "search/ExpansionBudget.h"
#include "search/FileScanner.h"
#include "search/MemberCache.h"
#include "search/MemberPath.h"
#include "search/PdfText.h"
#include "search/SearchProblem.h"
#include "search/SearchProgress.h"
#include "search/WalkOutput.h"
#include "search/XmlText.h"

namespace search {
namespace {

bool IsArchive(ContainerKind kind)
{
    return kind == ContainerKind::Archive || kind == ContainerKind::Compressed;
}

} // namespace

ContainerScan::ContainerScan(const WalkRules& rules, FileScanner& scanner, WalkOutput& output)
    : m_rules(rules), m_scanner(scanner), m_output(output)
{
}

void ContainerScan::Search(const platform::DirectoryListing& directory, std::size_t entry,
                           const std::string& path, ContainerKind kind, const std::string& spec)
{
    m_spec = &spec;
    const std::string_view name = directory.Name(entry);
    if (kind == ContainerKind::Pdf) {
        PdfText pdf;
        if (pdf.OpenFile(path))
            SearchPdf(pdf, path);
        else
            m_output.Problem(path, pdf.Error());
        return;
    }
    platform::FileReader file;
    // The name is passed as a bare pointer, so the directory's view of it must end in a null
    // character.
    if (!file.OpenAt(directory.Descriptor(), name.data())) {
        // A file that was deleted since the directory was listed is passed over silently.
        if (file.Error() != 0 && !VanishedMeanwhile(file.Error()))
            m_output.Problem(path, file.Error());
        return;
    }
    ArchiveReader reader;
    // The budget asks the outermost reader for its bytes, so what nested archives expand to is
    // measured against the real file. The reader is declared first because the lambda refers to
    // it.
    ExpansionBudget budget(m_rules.insideLimits, [&reader] { return reader.BytesIn(); });
    m_budget = &budget;
    // When the container's own name fits the spec, its members need not: "*.zip" searches
    // everything eligible in "logs.zip", while "*.log" takes only the members that fit.
    if (reader.Open(file, kind == ContainerKind::Compressed, std::string(CompressedMemberName(name))))
        SearchArchive(reader, {path, name, kind, platform::MatchWildcard(spec, name), 1});
    else
        m_output.Problem(path, reader.Error());
    m_budget = nullptr;
}

void ContainerScan::SearchArchive(ArchiveReader& reader, const Level& level)
{
    ArchiveReader::Member member;
    while (!Stopped()) {
        switch (reader.NextMember(member)) {
        case ArchiveReader::Next::End:
            return;
        case ArchiveReader::Next::Broken:
            // With the budget used up, the break is a result of the limit and not damage worth
            // reporting.
            if (!m_budget->Exceeded())
                m_output.Problem(level.path, reader.Error());
            return;
        case ArchiveReader::Next::Member:
            break;
        }
        if (member.regular)
            SearchMember(reader, level, member);
        if (reader.Error() != 0)
            return; // said as the member's problem
        if (m_budget->Exceeded()) {
            // Inner levels return silently and each outer one meets the same test, so the limit is
            // reported once, for the file itself.
            if (level.depth == 1)
                m_output.Problem(level.path, kExpansionLimitError);
            return;
        }
    }
}

void ContainerScan::SearchMember(ArchiveReader& reader, const Level& level,
                                 const ArchiveReader::Member& member)
{
    const std::string path = MemberPath(level.path, member.name);
    BudgetedStream data(reader.Data(), *m_budget);
    if (level.kind == ContainerKind::Office) {
        if (IsTextPart(level.name, member.name)) {
            XmlText text(data);
            SearchStream(text, path);
        }
        return;
    }
    const std::string_view name = BaseNameOf(member.name);
    if (name.empty() || name.starts_with('.'))
        return;
    const ContainerKind kind = KindOfName(name, m_rules.archives, m_rules.documents);
    const bool fits = level.allMembers || platform::MatchWildcard(*m_spec, name);
    // An archive is opened even if its name does not fit, since its members may: under "*.log",
    // "inner.zip" is looked into but "notes.pdf" is not.
    if (!fits && !IsArchive(kind))
        return;
    // Tested after the names, so that a protected member nobody asked for gives no problem.
    if (member.encrypted)
        m_output.Problem(path, kProtectedError);
    else if (kind != ContainerKind::None)
        SearchNested(data, path, name, kind, level);
    else
        SearchStream(data, path);
}

void ContainerScan::SearchNested(ByteStream& data, const std::string& path, std::string_view name,
                                 ContainerKind kind, const Level& outer)
{
    // With a maxDepth of 2, an archive inside the file is opened as level 2, and a container
    // inside that one is reported here. PDF files count as a level too.
    if (outer.depth >= m_rules.insideLimits.maxDepth) {
        m_output.Problem(path, kNestingLimitError);
        return;
    }
    if (kind == ContainerKind::Pdf) {
        std::string bytes;
        PdfText pdf;
        // ReadAll fails both for a broken stream and for one over the limit; no error on the
        // stream means that it was too large.
        if (!ReadAll(data, m_rules.insideLimits.memoryPerWorker, bytes))
            m_output.Problem(path, data.Error() != 0 ? data.Error() : kMemberTooLargeError);
        else if (!pdf.OpenBytes(std::move(bytes)))
            m_output.Problem(path, pdf.Error());
        else
            SearchPdf(pdf, path);
        return;
    }
    ArchiveReader inner;
    const Level level{path, name, kind,
                      outer.allMembers || platform::MatchWildcard(*m_spec, name), outer.depth + 1};
    if (inner.Open(data, kind == ContainerKind::Compressed, std::string(CompressedMemberName(name))))
        SearchArchive(inner, level);
    else if (!m_budget->Exceeded())
        m_output.Problem(path, inner.Error());
}

void ContainerScan::SearchPdf(const PdfText& pdf, const std::string& path)
{
    for (int page = 0; page < pdf.PageCount() && !Stopped(); ++page) {
        const std::string text = pdf.PageText(page);
        // The stream only views the text, which must therefore outlive it.
        BytesStream stream(text);
        SearchStream(stream, MemberPath(path, PdfText::PageName(page)));
    }
}

// With lines to find, a member that fits the memory allowed is read into memory first and kept
// for them (MemberCache), so that its archive is not read again up to it.
void ContainerScan::SearchStream(ByteStream& data, const std::string& path)
{
    FoundLines lines;
    // When everything is to be listed, the member counts as matched without its bytes being read.
    bool matched = m_rules.listAll;
    if (!matched && m_rules.lineFinder) {
        std::string bytes;
        const bool whole = ReadAll(data, m_rules.insideLimits.memoryPerWorker, bytes);
        BytesStream held(bytes);
        // ReadAll has already used up the front of the data, even when it stopped at the limit.
        // Chaining those bytes before the rest lets the scanner see the member from its start.
        ChainedStream rest(held, data);
        matched = m_scanner.SearchStream(rest, m_rules.matcher, m_rules.insideLimits.memoryPerWorker);
        // Kept only if complete, as lines from a partial copy would be missing, and before the
        // line finder is called below with the same path.
        if (matched && whole)
            MemberCache::Keep(path, std::move(bytes));
    } else if (!matched) {
        matched = m_scanner.SearchStream(data, m_rules.matcher, m_rules.insideLimits.memoryPerWorker);
    }
    if (matched) {
        if (m_rules.lineFinder && !m_rules.listAll) {
            m_output.BeforeLongStep();
            m_rules.lineFinder(path, lines);
        }
        m_output.Found(path, lines);
    } else if (data.Error() != 0 && data.Error() != kExpansionLimitError) {
        m_output.Problem(path, data.Error());
    } else if (m_scanner.Error() == kMatchLimitError) {
        m_output.Problem(path, kMatchLimitError);
    }
}

// Asked before each member and each PDF page; a cancelled search leaves both loops without
// reporting a problem.
bool ContainerScan::Stopped() const
{
    return m_rules.progress.IsCancelled();
}

} // namespace search
