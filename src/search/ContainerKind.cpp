/*
 * Decides from names alone what kind of container a file is, which members of an office document
 * hold its text and what the content of a compressed file is called. KindOfName and IsTextPart
 * share one table of document suffixes and member patterns, so a new document type is one more row
 * there. KindOfName and CompressedMemberName likewise share the list of compressed suffixes.
 */
#include "search/ContainerKind.h"

#include "platform/Wildcard.h"
#include "search/MemberPath.h"

#include <array>
#include <cctype>
#include <initializer_list>

namespace search {
namespace {

// Only the name is lowered, so the suffix must be given in lower case. The name must be longer
// than the suffix: a file called just ".gz" does not count.
bool EndsWithNoCase(std::string_view name, std::string_view suffix)
{
    if (name.size() <= suffix.size())
        return false;
    const std::string_view end = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(end[i])) != suffix[i])
            return false;
    }
    return true;
}

bool EndsWithAny(std::string_view name, std::initializer_list<std::string_view> suffixes)
{
    for (std::string_view suffix : suffixes) {
        if (EndsWithNoCase(name, suffix))
            return true;
    }
    return false;
}

constexpr std::array kCompressedSuffixes{std::string_view(".gz"),  std::string_view(".xz"),
                                         std::string_view(".bz2"), std::string_view(".zst"),
                                         std::string_view(".lz4"), std::string_view(".lzma")};

struct TextParts {
    std::initializer_list<std::string_view> documents;
    std::initializer_list<std::string_view> parts;
};

const std::array<TextParts, 5>& TextPartTable()
{
    static const std::array<TextParts, 5> table{{
        {{".docx", ".docm"},
         {"word/document.xml", "word/header*.xml", "word/footer*.xml", "word/footnotes.xml",
          "word/endnotes.xml", "word/comments.xml"}},
        {{".xlsx", ".xlsm"}, {"xl/sharedStrings.xml"}},
        {{".pptx", ".pptm"}, {"ppt/slides/slide*.xml", "ppt/notesSlides/notesSlide*.xml"}},
        {{".odt", ".ods", ".odp"}, {"content.xml"}},
        {{".epub"}, {"*.xhtml", "*.html", "*.htm"}},
    }};
    return table;
}

} // namespace

// A kind that the search did not ask for gives None, so "a.docx" is None when documents is false.
// "a.tar.gz" is Compressed by its last suffix, while "a.tgz" is Archive; the reader tries tar for
// a Compressed file too.
ContainerKind KindOfName(std::string_view name, bool archives, bool documents)
{
    if (documents) {
        if (EndsWithNoCase(name, ".pdf"))
            return ContainerKind::Pdf;
        for (const TextParts& type : TextPartTable()) {
            if (EndsWithAny(name, type.documents))
                return ContainerKind::Office;
        }
    }
    if (!archives)
        return ContainerKind::None;
    if (EndsWithAny(name, {".zip", ".jar", ".7z", ".tar", ".tgz", ".tbz", ".tbz2", ".txz",
                           ".tzst", ".tlz4", ".cpio", ".iso", ".rar"}))
        return ContainerKind::Archive;
    for (std::string_view suffix : kCompressedSuffixes) {
        if (EndsWithNoCase(name, suffix))
            return ContainerKind::Compressed;
    }
    return ContainerKind::None;
}

bool IsTextPart(std::string_view documentName, std::string_view member)
{
    for (const TextParts& type : TextPartTable()) {
        if (!EndsWithAny(documentName, type.documents))
            continue;
        for (std::string_view part : type.parts) {
            if (platform::MatchWildcard(part, member))
                return true;
        }
        // The first type whose suffix fits decides alone. For "a.docx", "word/header2.xml" fits
        // "word/header*.xml", while "word/styles.xml" fits no pattern and ends here.
        return false;
    }
    return false;
}

// Takes off one suffix only, so "app.tar.gz" gives "app.tar"; a name without such a suffix comes
// back whole. The result is a view into the name passed in, so it must be copied to outlive it.
std::string_view CompressedMemberName(std::string_view name)
{
    name = BaseNameOf(name);
    for (std::string_view suffix : kCompressedSuffixes) {
        if (EndsWithNoCase(name, suffix))
            return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

} // namespace search
