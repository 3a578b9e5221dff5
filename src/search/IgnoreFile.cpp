/*
 * Reduces an ignore file to patterns and finds the last one that fits an entry. Each line is cut
 * from the contents, stripped to flags and a glob, and its position is filed under the byte a
 * fitting name must end in, or in a list for globs that leave that byte open. A lookup then merges
 * just two of those lists from their ends. That works because patterns are only appended, so
 * positions rise within each list.
 */
#include "search/IgnoreFile.h"

#include "platform/FileReader.h"
#include "search/IgnoreGlob.h"


namespace search {
namespace {

// An ignore file larger than this is no list of patterns: it is not read.
constexpr std::uint64_t kLargestIgnoreFile = 16 << 20;

bool HasGlobCharacter(std::string_view text)
{
    // A backslash counts too: an escaped text such as "\#x" has to go through the glob matcher to
    // fit "#x".
    return text.find_first_of("*?[\\") != std::string_view::npos;
}

// Trailing spaces end a pattern unless a backslash keeps the one after it.
std::string_view WithoutTrailingSpaces(std::string_view line)
{
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') {
        std::size_t backslashes = 0;
        while (backslashes < end - 1 && line[end - 2 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 1)
            break;
        --end;
    }
    return line.substr(0, end);
}

// The byte a text that fits the glob must end in, or -1 when it may end in any (a glob ending
// in "*", "?" or a bracket expression).
int LastByteOf(std::string_view glob)
{
    // The glob must not be empty, which AddLine ensures. An anchored glob may use the same key,
    // because a path and its last part end in the same byte.
    const char last = glob.back();
    if (last == '*' || last == '?' || last == ']')
        return -1;
    // A backslash at the end stands for itself; one before the last byte only escapes it.
    return static_cast<unsigned char>(last);
}

} // namespace

bool IgnorePattern::Fits(std::string_view relative, std::string_view name, bool isFolder) const
{
    if (folderOnly && !isFolder)
        return false;
    const std::string_view text = anchored ? relative : name;
    switch (kind) {
    case Kind::Literal:
        return text == glob;
    case Kind::Suffix:
        // "*.o" fits a text of at least two bytes that ends in ".o", so ".o" itself fits. The size
        // test comes first because the subtraction after it would wrap on a shorter text.
        return text.size() >= glob.size() - 1
               && text.substr(text.size() - (glob.size() - 1)) == std::string_view(glob).substr(1);
    case Kind::Glob:
        break;
    }
    return MatchIgnoreGlob(glob, text);
}

IgnoreFile::IgnoreFile(std::string path, std::string_view contents) : m_path(std::move(path))
{
    std::uint32_t number = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string_view::npos)
            end = contents.size();
        // The number goes up for blank lines and comments as well, so a pattern's line is its
        // place in the file.
        AddLine(contents.substr(start, end - start), ++number);
        start = end + 1;
    }
}

void IgnoreFile::AddLine(std::string_view line, std::uint32_t number)
{
    // The carriage return goes first, or it would hide trailing spaces before it.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    line = WithoutTrailingSpaces(line);
    if (line.empty() || line.front() == '#')
        return;
    IgnorePattern pattern;
    pattern.written = line;
    pattern.line = number;
    if (line.front() == '!') {
        pattern.negated = true;
        line.remove_prefix(1);
    }
    if (!line.empty() && line.back() == '/') {
        pattern.folderOnly = true;
        line.remove_suffix(1);
    }
    // Tested after the trailing slash is gone and before the leading one is: "build/" stays
    // unanchored, "/build" and "a/b" are anchored.
    pattern.anchored = line.find('/') != std::string_view::npos;
    if (line.starts_with('/'))
        line.remove_prefix(1);
    // Lines such as "!" or "/" end here, so no stored glob is empty.
    if (line.empty())
        return;
    pattern.glob = line;
    if (!HasGlobCharacter(line))
        pattern.kind = IgnorePattern::Kind::Literal;
    else if (!pattern.anchored && line.size() > 1 && line.front() == '*'
             && !HasGlobCharacter(line.substr(1)))
        pattern.kind = IgnorePattern::Kind::Suffix;
    m_patterns.push_back(std::move(pattern));
    Index(static_cast<std::uint32_t>(m_patterns.size() - 1));
}

void IgnoreFile::Index(std::uint32_t pattern)
{
    const int last = LastByteOf(m_patterns[pattern].glob);
    (last < 0 ? m_anyLastByte : m_byLastByte[static_cast<std::size_t>(last)]).push_back(pattern);
}

std::shared_ptr<const IgnoreFile> IgnoreFile::Read(int folderFd, const std::string& name,
                                                   std::string path)
{
    platform::FileReader reader;
    const bool open = folderFd >= 0 ? reader.OpenAt(folderFd, name.c_str()) : reader.Open(path);
    if (!open || reader.Size() > kLargestIgnoreFile)
        return nullptr;
    std::string contents(static_cast<std::size_t>(reader.Size()), '\0');
    // Cut to the count ReadAt returns, so that no zero bytes of the buffer are parsed as a line.
    contents.resize(reader.ReadAt(0, contents.data(), contents.size()));
    auto file = std::make_shared<IgnoreFile>(std::move(path), contents);
    if (file->IsEmpty())
        return nullptr;
    return file;
}

const IgnorePattern* IgnoreFile::LastFitting(std::string_view relative, std::string_view name,
                                             bool isFolder) const
{
    if (name.empty())
        return nullptr;
    // The two lists merged from their ends: the first that fits is the file's last.
    const std::vector<std::uint32_t>& ending = m_byLastByte[static_cast<unsigned char>(name.back())];
    auto one = ending.rbegin();
    auto other = m_anyLastByte.rbegin();
    while (one != ending.rend() || other != m_anyLastByte.rend()) {
        // The higher position is the later line: lists {0, 4} and {2} are tried as 4, 2, 0.
        const bool takeOne = other == m_anyLastByte.rend() || (one != ending.rend() && *one > *other);
        const IgnorePattern& pattern = m_patterns[takeOne ? *one++ : *other++];
        if (pattern.Fits(relative, name, isFolder))
            return &pattern;
    }
    return nullptr;
}

} // namespace search
