#include "search/IgnoreFile.h"

#include "platform/FileReader.h"
#include "search/IgnoreGlob.h"

#include <algorithm>

namespace search {
namespace {

// An ignore file larger than this is no list of patterns: it is not read.
constexpr std::uint64_t kLargestIgnoreFile = 16 << 20;

bool HasGlobCharacter(std::string_view text)
{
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
        AddLine(contents.substr(start, end - start), ++number);
        start = end + 1;
    }
}

void IgnoreFile::AddLine(std::string_view line, std::uint32_t number)
{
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
    pattern.anchored = line.find('/') != std::string_view::npos;
    if (line.starts_with('/'))
        line.remove_prefix(1);
    if (line.empty())
        return;
    pattern.glob = line;
    if (!HasGlobCharacter(line))
        pattern.kind = IgnorePattern::Kind::Literal;
    else if (!pattern.anchored && line.size() > 1 && line.front() == '*'
             && !HasGlobCharacter(line.substr(1)))
        pattern.kind = IgnorePattern::Kind::Suffix;
    m_patterns.push_back(std::move(pattern));
}

std::shared_ptr<const IgnoreFile> IgnoreFile::Read(int folderFd, const std::string& name,
                                                   std::string path)
{
    platform::FileReader reader;
    const bool open = folderFd >= 0 ? reader.OpenAt(folderFd, name.c_str()) : reader.Open(path);
    if (!open || reader.Size() > kLargestIgnoreFile)
        return nullptr;
    std::string contents(static_cast<std::size_t>(reader.Size()), '\0');
    contents.resize(reader.ReadAt(0, contents.data(), contents.size()));
    auto file = std::make_shared<IgnoreFile>(std::move(path), contents);
    if (file->IsEmpty())
        return nullptr;
    return file;
}

const IgnorePattern* IgnoreFile::LastFitting(std::string_view relative, std::string_view name,
                                             bool isFolder) const
{
    const auto found = std::find_if(m_patterns.rbegin(), m_patterns.rend(),
                                    [&](const IgnorePattern& pattern) {
                                        return pattern.Fits(relative, name, isFolder);
                                    });
    return found == m_patterns.rend() ? nullptr : &*found;
}

} // namespace search
