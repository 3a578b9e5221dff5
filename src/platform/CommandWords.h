#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A command line split into its words, or why it could not be.
struct CommandWords {
    std::vector<std::string> words;
    std::string error; // empty when the line was split
};

// Splits a command line into words as a POSIX shell does before it runs a simple command,
// without expanding anything: blanks (space, tab, newline) separate words; within single quotes
// every character stands for itself; within double quotes a backslash keeps its meaning only
// before `$`, `` ` ``, `"`, `\` and a newline; outside quotes a backslash takes the next
// character as it stands (a backslash-newline disappears). `''` and `""` make an empty word.
// `$`, `*`, `~` and the like are kept as they stand: no program's meaning changes with what a
// shell would have found. An unclosed quote or a trailing backslash is an error.
CommandWords SplitCommandLine(std::string_view line);

// The words of an editor command for one file at one line: the template is split first, then
// in each word `%f` stands for the file, `%l` for the line and `%%` for a percent sign, so the
// file is always one argument whatever it holds and nothing it holds is read as a placeholder.
// A template without `%f` gets the file as its last word. An empty template is an error.
CommandWords EditorCommandWords(std::string_view commandTemplate, const std::string& file,
    long line);

} // namespace platform
