#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// One line of an ignore file that says something: a pattern, as gitignore(5) reads it.
struct IgnorePattern {
    // Literal: the text itself; Suffix: "*" and a literal (the commonest, "*.o"); Glob: the rest.
    enum class Kind { Literal, Suffix, Glob };

    std::string written; // the line as written, without its trailing spaces
    std::string glob;    // what is matched: no "!", no leading or trailing "/"
    Kind kind = Kind::Glob;
    std::uint32_t line = 0; // 1-based
    bool negated = false;    // "!": what fits is not ignored after all
    bool folderOnly = false; // a trailing "/": fits folders only
    bool anchored = false;   // a "/" before the end: fits the path below the file's folder,
                             // else the name at any depth

    // relative: the entry's path below the ignore file's folder; name: its last part.
    bool Fits(std::string_view relative, std::string_view name, bool isFolder) const;
};

// The patterns of one ignore file (.gitignore, .ignore, .trawlixignore, a repository's
// info/exclude, the user's excludes file), parsed once and then only read, by any thread.
class IgnoreFile {
public:
    // path: where the file is, for the reasons shown; contents: its bytes.
    IgnoreFile(std::string path, std::string_view contents);

    // The file named name in the open folder folderFd (or at path when folderFd is -1); null
    // when it cannot be read or holds no pattern.
    static std::shared_ptr<const IgnoreFile> Read(int folderFd, const std::string& name,
                                                  std::string path);

    const std::string& Path() const { return m_path; }
    bool IsEmpty() const { return m_patterns.empty(); }
    // The last pattern that fits the entry (the last says), or null.
    const IgnorePattern* LastFitting(std::string_view relative, std::string_view name,
                                     bool isFolder) const;

private:
    void AddLine(std::string_view line, std::uint32_t number);
    void Index(std::uint32_t pattern);

    std::string m_path;
    std::vector<IgnorePattern> m_patterns;
    // The patterns by the byte a fitting name must end in, and those that may fit any last
    // byte, each in the file's order: an entry is tried against few of a long file's lines.
    std::array<std::vector<std::uint32_t>, 256> m_byLastByte;
    std::vector<std::uint32_t> m_anyLastByte;
};

} // namespace search
