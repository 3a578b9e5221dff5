#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// The commands of trawlix-cli, as bits: an option row names every command that takes it.
enum CommandBit : std::uint32_t {
    kShow = 1u << 0,
    kSearch = 1u << 1,
    kFind = 1u << 2,
    kLrecl = 1u << 3,
    kDeleteRecords = 1u << 4,
    kReplaceColumns = 1u << 5,
    kTranslate = 1u << 6,
    kReplace = 1u << 7,
};
using CommandSet = std::uint32_t;

// Groups of commands that take the same options.
inline constexpr CommandSet kRecordTools = kLrecl | kDeleteRecords | kReplaceColumns;
inline constexpr CommandSet kTextMatchers =
    kSearch | kFind | kDeleteRecords | kReplaceColumns | kReplace;
// The commands that walk folders for the files that hold a text.
inline constexpr CommandSet kWalkers = kSearch | kReplace;
inline constexpr CommandSet kLineFinders = kSearch | kFind;
inline constexpr CommandSet kEveryCommand = ~CommandSet{0};

// What a shell's completion offers for an option's value.
enum class ValueKind {
    Text,      // nothing to offer: a text, a number, a pattern
    File,      // a file name
    Directory, // a folder name
    Words,     // one of Option::words
    Listed,    // one of the names that "trawlix-cli WORDS" prints, one a line as "NAME: ..."
};

// One option of trawlix-cli. A letter or a long name means the same thing in every command
// that takes it, as grep and rg have it; a test checks that no two rows share either.
struct Option {
    char letter;            // 0: no short form
    const char* name;       // the long form, without "--"
    const char* value;      // what the help calls its value ("N", "TEXT"); null: a flag
    CommandSet commands;    // the commands that take it
    const char* help;       // one sentence for --help, the completions and the manual's check
    ValueKind kind = ValueKind::Text;
    const char* words = ""; // Words: the values, separated by spaces; Listed: the arguments
    int valueCount = 1;     // values taken by one use, as in "-x OLD NEW"

    bool TakesValue() const { return value != nullptr; }
    bool In(CommandSet command) const { return (commands & command) != 0; }
};

// Every option of every command, in the order --help lists them.
std::span<const Option> Options();

// The option lines of a command's --help: "  -t, --text TEXT  help", wrapped to 79 columns.
std::string OptionHelp(CommandSet command);

} // namespace cli
