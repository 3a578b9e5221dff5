/*
 * Holds one constant table of options and turns it into help text. Options() gives callers a view
 * of the whole table, while OptionHelp() walks it in order, picks the rows whose command bits meet
 * the ones asked for, and lays each out in two columns. The left column comes from Spelling, the
 * right from AppendWrapped, which goes on from where OptionHelp has padded the line. The layout
 * works on one growing string whose last line feed tells where the current line begins, so no
 * other state passes from row to row.
 */
#include "cli/OptionTable.h"

#include <iterator>

namespace cli {
namespace {

// To add an option: add one row here, naming the commands that take it (a new command: a bit
// in OptionTable.h), and read it in the command by its long name (ArgParser::Has, Values,
// Overrides). --help and the bash, zsh and fish completions (trawlix-cli --completion SHELL,
// made at build time and installed) come from this table; the manual page is written by hand,
// and OptionTable.TheManualDescribesEveryOption fails until data/man/trawlix-cli.1.in has a
// paragraph with the option's spellings. A letter or long name already in the table is taken:
// one letter means one thing in every command (OptionTable.EveryLetterAndNameIsOneOption).
const Option kOptions[] = {
    // What is looked for.
    {'t', "text", "TEXT", kTextMatchers,
     "the search text, in the program's syntax (first[n]second, \\[, \\?)"},
    {'e', "regex", "PATTERN", kTextMatchers,
     "a regular expression (Perl syntax, PCRE2) in place of TEXT"},
    {'F', "fixed-strings", nullptr, kTextMatchers,
     "take TEXT as it stands: no distance form, no \\[ escape, no \\? marker"},
    {0, "multiline", nullptr, kSearch, "with -e, a match may run across line ends"},
    {'i', "ignore-case", nullptr, kTextMatchers, "ignore case (the default)"},
    {'s', "case-sensitive", nullptr, kTextMatchers, "match case"},
    {'w', "word-regexp", nullptr, kTextMatchers, "whole words only"},
    {'v', "invert-match", nullptr, kFind | kDeleteRecords,
     "take the lines that do not hold the text instead"},
    // Where it is looked for.
    {'f', "specs", "SPECS", kWalkers,
     "file specification list, separated by ; , or |  (default: .*)"},
    {'g', "glob", "GLOB", kWalkers,
     "also search the files whose names fit the wildcard GLOB (beside -f)"},
    {'p', "paths", "LIST", kWalkers, "directory list, separated by ; , or |",
     ValueKind::Directory},
    {'r', "recursive", nullptr, kWalkers, "also search every subdirectory"},
    {0, "skip", "LIST", kWalkers,
     "with -r, do not enter a folder whose name fits an item of LIST, separated by ;"},
    {0, "type", "NAME", kWalkers,
     "also search the files of the named type (--type-list lists them), beside -f and -g",
     ValueKind::Listed, "search --type-list"},
    {0, "type-list", nullptr, kSearch, "print the named file types and their specifications"},
    {0, "type-add", "NAME=SPECS", kSearch,
     "a file type of your own for --type and --type-list (SPECS separated by ;), or another "
     "set for a type's name"},
    {0, "ignore-files", nullptr, kWalkers,
     "leave out what .gitignore (in a git work tree), .ignore and .trawlixignore files name, "
     "and git's excludes"},
    {0, "no-ignore", nullptr, kWalkers, "read no ignore files (the default)"},
    {0, "no-ignore-vcs", nullptr, kWalkers,
     "with --ignore-files, read none of git's (.gitignore, .git/info/exclude, core.excludesFile)"},
    {0, "no-ignore-parent", nullptr, kWalkers,
     "with --ignore-files, read none in the folders above a searched one"},
    {0, "hidden", nullptr, kWalkers, "also search and enter names that begin with a period"},
    {0, "follow", nullptr, kWalkers,
     "with -r, also enter links to folders, each folder once (no loops, no links into the tree)"},
    {0, "max-depth", "N", kWalkers, "with -r, search at most N levels deep (1: each searched folder's own files)"},
    {0, "size", "+SIZE|-SIZE", kWalkers,
     "only files larger (+) or smaller (-) than SIZE bytes (k, M, G after it); both may be given"},
    {0, "changed-within", "AGE", kWalkers, "only files changed within AGE (s, m, h, d, w: 7d)"},
    {0, "changed-after", "DATE", kWalkers, "only files changed after DATE (YYYY-MM-DD [HH:MM])"},
    {0, "changed-before", "DATE", kWalkers, "only files changed before DATE (YYYY-MM-DD [HH:MM])"},
    {0, "skip-binary", nullptr, kSearch, "leave out files whose start reads as binary"},
    {'a', "binary", nullptr, kWalkers,
     "search binary files too (the default of search; replace changes them only with it)"},
    {'z', "search-zip", nullptr, kSearch,
     "also search inside archives and compressed files (zip, 7z, tar, cpio, iso, gz, xz, bz2, "
     "zst, lz4), each member found as ARCHIVE{MEMBER}"},
    {0, "documents", nullptr, kSearch,
     "also search the text of PDF (each page as FILE{page N}), office and e-book documents"},
    {0, "debug-skips", nullptr, kSearch,
     "say on standard error each file and folder left out, and why"},
    {0, "stats", nullptr, kSearch,
     "say at the end on standard error what became of every entry the walk read"},
    {'j', "threads", "N", kWalkers,
     "walk and test on N threads at once (default 0: one per core, at most 6 but every core "
     "with -z or --documents; 1: the search's own thread alone); the result is the same"},
    // What is printed.
    {'l', "files-with-matches", nullptr, kSearch,
     "print the path of each matching file (the default)"},
    {'L', "files-without-match", nullptr, kSearch,
     "print the path of each file searched that does not match"},
    {'c', "count", nullptr, kLineFinders, "print how many lines match in each file"},
    {'n', "line-number", nullptr, kLineFinders,
     "print the matching lines, each with its line number and column"},
    {0, "no-line-number", nullptr, kLineFinders,
     "print the matching lines without line numbers"},
    {0, "column", nullptr, kLineFinders,
     "print the matching lines with the column, in bytes from 1, where the match begins"},
    {'H', "with-filename", nullptr, kLineFinders, "begin each printed line with its file's name"},
    {0, "no-filename", nullptr, kLineFinders, "never print file names before lines"},
    {'0', "null", nullptr, kLineFinders,
     "a NUL byte after each file name, in place of a line feed or a colon"},
    {'q', "quiet", nullptr, kLineFinders,
     "print nothing; stop at the first match, with exit status 0"},
    {'m', "max-count", "N", kLineFinders, "take at most N matching lines of each file"},
    {'A', "after-context", "N", kLineFinders, "also print N lines after each matching line"},
    {'B', "before-context", "N", kLineFinders, "also print N lines before each matching line"},
    {'C', "context", "N", kLineFinders, "also print N lines around each matching line"},
    {0, "color", "WHEN", kLineFinders,
     "colour file names, line numbers and matches: never, auto (on a terminal), always",
     ValueKind::Words, "never auto always"},
    {0, "json", nullptr, kLineFinders,
     "print one JSON object a line, as rg --json does (begin, match, context, end, summary)"},
    // How a file is loaded.
    {'T', "tab-size", "N", kLineFinders | kShow | kRecordTools,
     "expand tabs to stops every N columns, N from 0 to 16 (0 keeps tabs; default 8, for "
     "search and find 0)", ValueKind::Words,
     "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
    {0, "max-line", "N", kShow,
     "the longest line, in bytes, the load takes (default 3681; 0: any length)"},
    {0, "info", nullptr, kShow, "print only the mode (text or binary) and the line count"},
    {0, "encoding", "NAME|auto", kLineFinders | kShow | kRecordTools,
     "read the files in encoding NAME (UTF-8, UTF-16LE, windows-1252, Shift_JIS ...) instead of "
     "detecting it; auto detects (the default)",
     ValueKind::Words, "auto UTF-8 UTF-16LE UTF-16BE UTF-32LE UTF-32BE windows-1252 ISO-8859-1 ISO-8859-15 windows-1250 ISO-8859-2 windows-1251 KOI8-R Shift_JIS EUC-JP GBK GB18030 Big5 EUC-KR"},
    {0, "encoding-info", nullptr, kShow,
     "print only the encoding the file is read in, how it was decided and the detector's guess"},
    // The record tools and translation.
    {0, "length", "N", kLrecl, "the record length, 1 to 4096"},
    {0, "start", "COL", kReplaceColumns, "the first column replaced, 1 to 4095"},
    {0, "end", "COL", kReplaceColumns,
     "the last column replaced, 0 to 4095; START - 1 inserts before START"},
    {0, "replace", "REPL", kReplaceColumns | kReplace,
     "the new text; may be empty, which deletes (replace: with -e, $1 or ${1} a group's text, "
     "${name} a named group's, $$ a dollar sign)"},
    {'k', "at-column", "COL", kDeleteRecords | kReplaceColumns,
     "the text must stand exactly at column COL (1-based; 0, the default: anywhere)"},
    {'x', "exchange", "OLD NEW", kTranslate,
     "one row of the table: OLD (not empty) becomes NEW; each at most 999 characters",
     ValueKind::Text, "", 2},
    {'o', "output", "FILE", kRecordTools,
     "write to FILE (never the input) instead of standard output",
     ValueKind::File},
    {0, "lf", nullptr, kRecordTools, "end every line with a line feed only"},
    // Replace across files.
    {0, "dry-run", nullptr, kReplace,
     "change nothing: print every change as a unified diff (patch -p0 and git apply -p0 take "
     "it)"},
    {0, "backup", "WHERE", kReplace,
     "where the originals are kept before a file is written: journal (the default) or suffix "
     "(FILE.bak beside each file)",
     ValueKind::Words, "journal suffix"},
    {0, "undo", nullptr, kReplace, "put back the files the last replace changed"},
    {'h', "help", nullptr, kEveryCommand, "show this help"},
};

// Columns count from 0: a help sentence begins after 22 bytes, and its further lines are indented
// by as many. "  -t, --text TEXT" takes 17, so 5 spaces follow it.
constexpr std::size_t kHelpColumn = 22;
// The widest line in bytes, indentation included, which leaves 79 - 22 = 57 bytes of sentence on a
// line. It must stay above kHelpColumn: the room in AppendWrapped is an unsigned difference, which
// would wrap to a huge number if this were smaller, and would be 0 if both were equal, so that the
// loop never ended.
constexpr std::size_t kHelpWidth = 79;

// Gives a row's left column without padding or a line feed; OptionHelp measures the result to
// decide where the sentence goes. The value's name is copied as it stands, so a row that takes two
// values shows both words, as in "OLD NEW".
std::string Spelling(const Option& option)
{
    // The six spaces are as wide as "  -t, ", so long names line up whether or not a row has a
    // letter. The std::string around the first literal is needed: a literal plus a char would move
    // a pointer instead of joining text.
    std::string shown = option.letter != 0 ? std::string("  -") + option.letter + ", " : "      ";
    shown.append("--").append(option.name);
    // A flag's value is null, which append must not be given, so the test comes first.
    if (option.TakesValue())
        shown.append(" ").append(option.value);
    return shown;
}

// The help sentence from the help column on, wrapped at spaces.
void AppendWrapped(std::string& out, std::string_view text)
{
    // Only what follows the last line feed counts against the width, because out already holds the
    // earlier rows and this row's left column. Without a line feed, as in a first row whose
    // spelling fits, the line begins at 0.
    std::size_t lineStart = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
    while (!text.empty()) {
        // Room left on the current line: 57 at the start of each, as the caller has padded to
        // column 22 and the loop indents as far. Text already past column 79 would make this
        // subtraction wrap.
        const std::size_t room = kHelpWidth - (out.size() - lineStart);
        std::size_t cut = text.size();
        if (cut > room) {
            // The search begins at index room, one past the last byte that fits, so a word that
            // ends right at the edge stays on the line. The sentence of --stats has 73 bytes and
            // the room is 57: the last space at or before 57 is at 53, so 53 bytes go out here and
            // 19 on the next line.
            cut = text.rfind(' ', room);
            // With no space to break at, the word is cut at the edge. This also keeps npos from
            // remove_prefix, which must not be given more than the text holds, and keeps an
            // opening space from making a line without text.
            if (cut == std::string_view::npos || cut == 0)
                cut = room;
        }
        out.append(text.substr(0, cut));
        text.remove_prefix(cut);
        // The spaces at the break are dropped, or the next line would begin to the right of the
        // help column. A remainder of spaces alone adds no further line.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        if (!text.empty()) {
            out.push_back('\n');
            // Taken before the indentation is added, so that its 22 spaces count towards the 79.
            lineStart = out.size();
            out.append(kHelpColumn, ' ');
        }
    }
    // Ends the row, even when the sentence is empty. OptionHelp relies on it, as it finds where
    // the next row starts by the last line feed.
    out.push_back('\n');
}

} // namespace

std::span<const Option> Options()
{
    // The array lasts as long as the program, so callers may keep the span and pointers to its
    // rows.
    return {std::begin(kOptions), std::end(kOptions)};
}

// Takes the rows that share at least one bit with command, so a union of commands lists the
// options of either. The row for --help has every bit set and appears for any command but 0, which
// gives an empty string.
std::string OptionHelp(CommandSet command)
{
    std::string out;
    for (const Option& option : kOptions) {
        if (!option.In(command))
            continue;
        out.append(Spelling(option));
        // The row's width so far. With no line feed yet, rfind gives npos, and npos + 1 wraps to
        // 0, the start of the string, which is right for the first row.
        const std::size_t width = out.size() - (out.empty() ? 0 : out.rfind('\n') + 1);
        // At least two spaces must part the columns. "  -v, --invert-match" is 20 wide, and 20 + 2
        // is not above 22, so it is padded with 2; "  -F, --fixed-strings" is 21, so its sentence
        // starts on the next line. The test also keeps kHelpColumn - width from wrapping below 0.
        if (width + 2 > kHelpColumn)
            out.append("\n").append(kHelpColumn, ' ');
        else
            out.append(kHelpColumn - width, ' ');
        // The last line of out must end exactly at the help column here, which both branches above
        // see to.
        AppendWrapped(out, option.help);
    }
    return out;
}

} // namespace cli
