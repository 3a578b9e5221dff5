/*
 * Finds the user's own git excludes file and reads it as an IgnoreFile. The environment decides
 * which git configuration files count; each is read whole and scanned line by line for the
 * excludes setting, and the last file that gives a non-empty one wins over the default path.
 * Nothing is kept between calls, so each call reads the environment and the files again.
 */
#include "search/UserExcludes.h"

#include "platform/FileReader.h"
#include "platform/Paths.h"
#include "search/IgnoreFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace search {
namespace {

// An unset variable reads as empty, so callers can't tell the two apart; a null pointer must not
// reach std::string.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The result is a view into the caller's text, which must outlive it. For "  ab " begin is 2 and
// the last kept index 3, so the length is 2.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// A value as git writes it: quotes dropped, a comment after it cut, escapes read.
std::string ConfigValue(std::string_view text)
{
    std::string value;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ';' || c == '#'))
            break;
        else if (c == '\\' && i + 1 < text.size())
            value.push_back(text[++i] == 't' ? '\t' : text[i]);
        else
            value.push_back(c);
    }
    return std::string(Trimmed(value));
}

std::string ReadWhole(const std::string& path)
{
    platform::FileReader reader;
    // A file over 1 MiB counts as empty, like one that can't be opened.
    if (!reader.Open(path) || reader.Size() > (1 << 20))
        return {};
    std::string contents(static_cast<std::size_t>(reader.Size()), '\0');
    // Cut to what was really read, in case the file shrank after its size was taken.
    contents.resize(reader.ReadAt(0, contents.data(), contents.size()));
    return contents;
}

// core.excludesFile of one configuration file, or empty.
std::string ExcludesFileIn(const std::string& path)
{
    const std::string contents = ReadWhole(path);
    std::string found;
    bool inCore = false;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        const std::string_view line = Trimmed(std::string_view(contents).substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            // Only a plain [core] header matches, in any case; one with a subsection ends the
            // section.
            inCore = close != std::string_view::npos && Lower(Trimmed(line.substr(1, close - 1))) == "core";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inCore && equals != std::string_view::npos
            && Lower(Trimmed(line.substr(0, equals))) == "excludesfile")
            found = ConfigValue(line.substr(equals + 1));
    }
    return found;
}

std::string ExpandHome(const std::string& path)
{
    // Only the tilde is dropped: "~/x" keeps "/x" to follow the home directory. "~name/x" stays as
    // it is.
    if (path.starts_with("~/"))
        return platform::HomeDirectory() + path.substr(1);
    return path;
}

} // namespace

std::shared_ptr<const IgnoreFile> UserExcludesFile()
{
    const std::string home = platform::HomeDirectory();
    std::string xdg = Environment("XDG_CONFIG_HOME");
    if (xdg.empty())
        xdg = home + "/.config";
    std::vector<std::string> configs;
    if (Environment("GIT_CONFIG_NOSYSTEM").empty())
        configs.push_back("/etc/gitconfig");
    if (const std::string global = Environment("GIT_CONFIG_GLOBAL"); !global.empty()) {
        configs.push_back(global);
    } else {
        configs.push_back(xdg + "/git/config");
        configs.push_back(home + "/.gitconfig");
    }
    std::string excludes = xdg + "/git/ignore";
    // Later files override earlier ones, so the order of configs matters; an empty setting leaves
    // the earlier path standing.
    for (const std::string& config : configs)
        if (std::string set = ExcludesFileIn(config); !set.empty())
            excludes = ExpandHome(set);
    return IgnoreFile::Read(-1, {}, excludes);
}

} // namespace search
