#pragma once

#include "search/SearchThd.h"
#include "text/TextBuf.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace app {

// How a setting is kept in memory and in the settings file.
enum class SettingType {
    Int,    // an integer, written as it is
    Flag,   // an integer of which non-zero is on, written as 1 or 0
    Byte,   // an integer of which the low 8 bits are kept
    Number, // a float, written as text with six decimals ("%f")
    Text,   // a QString
    Bytes,  // a file name or command as bytes of the active code page
};

// The configuration page a setting is edited on.
enum class SettingPage { None, Display, Print, Search };

// The control that edits a setting on its page.
enum class SettingField {
    Line,          // an entry field after its label
    Check,         // a check box with its text on the right
    CheckTextLeft, // a check box with its text on the left
};

// What a text longer than its maximum length reads as.
enum class Overlong {
    Default, // the setting's default
    Cut,     // its first maxLength characters
};

// One setting: where the settings file keeps it, what it holds, what it reads as when the file
// holds something the program could not have written, and where it is edited.
struct SettingSpec {
    const char* key;
    SettingType type;
    const char* section = "Settings";
    // Int, Flag, Byte and Number: the default, and for Int and Number the range a stored value
    // must fall in (else it reads as the default); an Int page field refuses what is outside.
    double byDefault = 0;
    double low = std::numeric_limits<int>::min();
    double high = std::numeric_limits<int>::max();
    // Text and Bytes: the default, the longest value in bytes (0: any length) and what a longer
    // one reads as; a page field refuses a longer one.
    const char* text = "";
    std::size_t maxLength = 0;
    Overlong overlong = Overlong::Default;
    // Bytes: why a value cannot be taken (empty when it can); the page shows the reason, the
    // store reads such a value as the default.
    QString (*problem)(const std::string& value) = nullptr;
    // Text and Bytes: a value that earlier versions stored as the default, read as today's.
    const char* formerDefault = nullptr;

    SettingPage page = SettingPage::None;
    SettingField field = SettingField::Line;
    const char* label = nullptr; // with its "&" mnemonic
    int fieldDigits = 0;         // an entry field's width in digits
    const char* placeholder = nullptr;
    // What the field shows while it is empty, worked out when the page is made (in place of
    // the placeholder).
    QString (*shownDefault)() = nullptr;
    const char* toolTip = nullptr;
};

// Why an editor command cannot be taken: too long, or not split into words. Empty is the
// default editor (app::DefaultEditor).
QString EditorCommandProblem(const std::string& command);
// Why an encoding name cannot be taken: no encoding has it.
QString EncodingProblem(const std::string& name);
// The Display page's text for an empty editor command: what the default editor is.
QString DefaultEditorText();

// Labels and tips are translated in the context "app::ConfigPage".
#define TRAWLIX_SETTING_TEXT(text) QT_TRANSLATE_NOOP("app::ConfigPage", text)

// Every setting of the settings file except the options bar's history lists. The pages show
// their fields in this order.
inline constexpr SettingSpec kSettingsSchema[] = {
    {.key = "TabSize", .type = SettingType::Int, .byDefault = 2, .low = 0,
     .high = text::CTextBuf::kMaxTabSize, .page = SettingPage::Display,
     .label = TRAWLIX_SETTING_TEXT("&Tab Size"), .fieldDigits = 6},
    {.key = "LineNum", .type = SettingType::Flag, .byDefault = 2, .page = SettingPage::Display,
     .field = SettingField::CheckTextLeft, .label = TRAWLIX_SETTING_TEXT("&Line numbers")},
    // Written as it stands, as the configuration page hands it over.
    {.key = "Autoload", .type = SettingType::Int, .page = SettingPage::Display,
     .field = SettingField::CheckTextLeft, .label = TRAWLIX_SETTING_TEXT("&Autoload File")},
    // Threads that walk one search at once: 0 one per core, at most 6.
    {.key = "Threads", .type = SettingType::Int, .low = 0, .high = search::CSearchThd::kMaxThreads,
     .page = SettingPage::Display,
     .label = TRAWLIX_SETTING_TEXT("Search t&hreads (0 = all cores)"), .fieldDigits = 6},
    // The longest line a file's load takes, in bytes; 0 takes any length.
    {.key = "LongestLine", .type = SettingType::Int, .byDefault = 3681, .low = 0,
     .page = SettingPage::Display, .label = TRAWLIX_SETTING_TEXT("Longest li&ne (0 = no limit)"),
     .fieldDigits = 10},
    // The legacy encoding a file is read in that is no UTF-8 and whose encoding the detector
    // is not sure of: below EncodingConfidence percent of its bytes beyond ASCII read well.
    {.key = "DefaultEncoding", .type = SettingType::Bytes, .text = "windows-1252",
     .maxLength = 63, .problem = &EncodingProblem, .page = SettingPage::Display,
     .label = TRAWLIX_SETTING_TEXT("Default en&coding"), .fieldDigits = 16,
     .toolTip = TRAWLIX_SETTING_TEXT(
         "The encoding a file is read in when it has no byte-order mark, is no UTF-8 and the "
         "detector's guess is not sure enough: windows-1252, ISO-8859-2, KOI8-R, Shift_JIS ...")},
    {.key = "EncodingConfidence", .type = SettingType::Int, .byDefault = 50, .low = 0,
     .high = 100, .page = SettingPage::Display,
     .label = TRAWLIX_SETTING_TEXT("Detector's least confi&dence in %"), .fieldDigits = 6},
    // Open in Editor's command line: %f the file, %l the line; empty, the default editor. The
    // former default "xdg-open %f" started Trawlix itself where it is the desktop's handler of
    // text files.
    {.key = "EditorCommand", .type = SettingType::Bytes, .problem = &EditorCommandProblem,
     .formerDefault = "xdg-open %f", .page = SettingPage::Display,
     .label = TRAWLIX_SETTING_TEXT("&Editor command"), .fieldDigits = 40,
     .shownDefault = &DefaultEditorText,
     .toolTip = TRAWLIX_SETTING_TEXT(
         "The program Open in Editor starts, with its arguments: %f stands for the file, %l for "
         "the line, %% for a percent sign. Quotes and backslashes group words as in a shell; no "
         "shell runs it. Left empty: $VISUAL or $EDITOR (a terminal editor in a terminal), else "
         "the desktop's editor for the file's type unless that is Trawlix, else a common editor "
         "that is installed.")},
    // What Undo may keep of the lines that edits changed, in MiB.
    {.key = "UndoMemory", .type = SettingType::Int, .byDefault = 512, .low = 0, .high = 1 << 20,
     .page = SettingPage::Display,
     .label = TRAWLIX_SETTING_TEXT("&Undo memory in MiB (0 = no Undo)"), .fieldDigits = 8},
    {.key = "OpenAtMatch", .type = SettingType::Flag, .byDefault = 1, .page = SettingPage::Display,
     .field = SettingField::Check,
     .label = TRAWLIX_SETTING_TEXT("Open found files at the first &match")},

    {.key = "Header", .type = SettingType::Flag, .byDefault = 1, .page = SettingPage::Print,
     .field = SettingField::CheckTextLeft, .label = TRAWLIX_SETTING_TEXT("  H&eader")},
    // The page takes any number; a stored margin wider than any page reads as none.
    {.key = "LMargin", .type = SettingType::Number, .low = 0, .high = 100,
     .page = SettingPage::Print, .label = TRAWLIX_SETTING_TEXT("Left &Margin"), .fieldDigits = 9},
    {.key = "LineWrapCol", .type = SettingType::Int, .low = 0, .high = 200,
     .page = SettingPage::Print, .label = TRAWLIX_SETTING_TEXT("Line-&Wrap Column"),
     .fieldDigits = 6},

    // Folders a deep search does not enter: names or wildcards separated by ';'.
    {.key = "SkipFolders", .type = SettingType::Bytes, .maxLength = 511,
     .page = SettingPage::Search, .label = TRAWLIX_SETTING_TEXT("Skip &Folders:"),
     .fieldDigits = 30, .placeholder = ".git;node_modules;build*",
     .toolTip = TRAWLIX_SETTING_TEXT(
         "Folders a deep search does not enter: names or wildcards (* and ?, case ignored) "
         "separated by ;")},
    // Searching inside archives, compressed files and documents (the options bar's box too),
    // and the limits that stop a decompression bomb.
    {.key = "InsideArchives", .type = SettingType::Flag, .page = SettingPage::Search,
     .field = SettingField::Check,
     .label = TRAWLIX_SETTING_TEXT("Search inside &archives and documents"),
     .toolTip = TRAWLIX_SETTING_TEXT(
         "Members of zip, 7z, tar, cpio and iso archives, compressed files (gz, xz, bz2, zst, "
         "lz4) and the text of PDF, office and e-book documents are searched as files, shown as "
         "archive.zip{folder/member}")},
    {.key = "InsideDepth", .type = SettingType::Int, .byDefault = 4, .low = 1, .high = 32,
     .page = SettingPage::Search, .label = TRAWLIX_SETTING_TEXT("Archives in archives, &levels"),
     .fieldDigits = 4},
    {.key = "InsideMostMiB", .type = SettingType::Int, .byDefault = 16384, .low = 1,
     .high = 1 << 24, .page = SettingPage::Search,
     .label = TRAWLIX_SETTING_TEXT("Stop an archive expanding past (&MiB)"), .fieldDigits = 9},
    {.key = "InsideRatio", .type = SettingType::Int, .byDefault = 1000, .low = 2,
     .high = 1'000'000, .page = SettingPage::Search,
     .label = TRAWLIX_SETTING_TEXT("... or past this &ratio to its size"), .fieldDigits = 9},
    {.key = "InsideMemoryMiB", .type = SettingType::Int, .byDefault = 64, .low = 1,
     .high = 1 << 16, .page = SettingPage::Search,
     .label = TRAWLIX_SETTING_TEXT("Memory &per search thread for a member (MiB)"),
     .fieldDigits = 6},

    // The searches a window keeps for Next and Prior Search, with their found files; the
    // oldest go first.
    {.key = "KeptSearches", .type = SettingType::Int, .byDefault = 100, .low = 1,
     .high = 1'000'000},
    // Replace in Files: the originals kept as FILE.bak beside each file instead of in the
    // journal under the user's data folder, and the replaces the journal keeps for Undo.
    {.key = "ReplaceBackupBeside", .type = SettingType::Flag, .page = SettingPage::Search,
     .field = SettingField::Check,
     .label = TRAWLIX_SETTING_TEXT("Replace in Files keeps &backups beside the files (FILE.bak)")},
    {.key = "ReplacesKept", .type = SettingType::Int, .byDefault = 10, .low = 1, .high = 1000,
     .page = SettingPage::Search, .label = TRAWLIX_SETTING_TEXT("Replaces &kept for Undo"),
     .fieldDigits = 6},

    // The options bar's check boxes (Deep Search, Check Case, Whole Words, Regular Expression)
    // and its visibility.
    {.key = "Recurse", .type = SettingType::Flag, .byDefault = 1},
    {.key = "Case", .type = SettingType::Flag},
    {.key = "WholeWord", .type = SettingType::Flag},
    {.key = "Regex", .type = SettingType::Flag},
    // The filters of the options bar's Filters button (search::FilterCrit): ignore files also
    // on the Search page; the sizes, the age and the dates as the user writes them ("1M",
    // "7d", "2026-12-01"), empty for none; the depth -1 for no limit.
    {.key = "IgnoreFiles", .type = SettingType::Flag, .page = SettingPage::Search,
     .field = SettingField::Check,
     .label = TRAWLIX_SETTING_TEXT(
         "Read &ignore files (.gitignore in git work trees, .ignore, .trawlixignore)")},
    {.key = "HiddenFiles", .type = SettingType::Flag},
    {.key = "FollowLinks", .type = SettingType::Flag},
    {.key = "SkipBinary", .type = SettingType::Flag},
    {.key = "MaxDepth", .type = SettingType::Int, .byDefault = -1, .low = -1, .high = 1'000'000},
    {.key = "LargerThan", .type = SettingType::Bytes, .maxLength = 32},
    {.key = "SmallerThan", .type = SettingType::Bytes, .maxLength = 32},
    {.key = "ChangedWithin", .type = SettingType::Bytes, .maxLength = 32},
    {.key = "ChangedAfter", .type = SettingType::Bytes, .maxLength = 32},
    {.key = "ChangedBefore", .type = SettingType::Bytes, .maxLength = 32},
    // The user's own file types for the Filters button's File Type menu, NAME=SPECS each,
    // separated by |; one of a built-in name replaces it.
    {.key = "FileTypes", .type = SettingType::Bytes, .maxLength = 4095,
     .page = SettingPage::Search, .label = TRAWLIX_SETTING_TEXT("File &types:"),
     .fieldDigits = 30, .placeholder = "web=*.html;*.css;*.js|notes=*.md;*.txt",
     .toolTip = TRAWLIX_SETTING_TEXT(
         "Your own named sets of file specifications for the Filters button's File Type menu: "
         "NAME=SPECS, separated by |. A name of the program's own types replaces it.")},
    {.key = "ShowOptions", .type = SettingType::Flag, .byDefault = 1},
    // View > Matching Lines and View > Highlight Matches.
    {.key = "MatchingLines", .type = SettingType::Flag},
    // Lines shown before and after each matching line (the search pane's Context box).
    {.key = "ContextLines", .type = SettingType::Int, .low = 0, .high = 99},
    {.key = "HighlightMatches", .type = SettingType::Flag},

    // Pane sizes in pixels: far beyond any screen, and small enough that sums of them cannot
    // overflow.
    {.key = "FilePane", .type = SettingType::Int, .byDefault = 100, .low = 0, .high = 16384},
    {.key = "MsgPaneC", .type = SettingType::Int, .byDefault = 75, .low = 0, .high = 16384},
    {.key = "MsgPane", .type = SettingType::Int, .byDefault = 25, .low = 0, .high = 16384},
    {.key = "SearchPane", .type = SettingType::Int, .byDefault = 100, .low = 0, .high = 16384},
    {.key = "DirPane", .type = SettingType::Int, .byDefault = 100, .low = 0, .high = 16384},
    // The window's edges in screen coordinates; StoredWindow checks them together.
    {.key = "Left", .type = SettingType::Int, .byDefault = 50},
    {.key = "Top", .type = SettingType::Int, .byDefault = 50},
    {.key = "Right", .type = SettingType::Int, .byDefault = 400},
    {.key = "Bottom", .type = SettingType::Int, .byDefault = 300},
    // Written at closing; "LastFile" is read back for Autoload.
    {.key = "CurrentPath", .type = SettingType::Bytes},
    {.key = "LastFile", .type = SettingType::Bytes},

    // The viewer font as LOGFONT fields (LogFont); heights and widths in pixels.
    {.key = "Height", .type = SettingType::Int, .section = "Font", .byDefault = 11, .low = -1000,
     .high = 1000},
    {.key = "Width", .type = SettingType::Int, .section = "Font", .low = 0, .high = 1000},
    {.key = "Weight", .type = SettingType::Int, .section = "Font", .byDefault = 700, .low = 0,
     .high = 1000},
    {.key = "Italic", .type = SettingType::Byte, .section = "Font"},
    {.key = "Underline", .type = SettingType::Byte, .section = "Font"},
    {.key = "StrikeOut", .type = SettingType::Byte, .section = "Font"},
    {.key = "CharSet", .type = SettingType::Byte, .section = "Font"},
    {.key = "OutputPrecision", .type = SettingType::Byte, .section = "Font", .byDefault = 2},
    {.key = "ClipPrecision", .type = SettingType::Byte, .section = "Font", .byDefault = 3},
    {.key = "Quality", .type = SettingType::Byte, .section = "Font", .byDefault = 1},
    {.key = "PitchAndFamily", .type = SettingType::Byte, .section = "Font", .byDefault = 34},
    // Empty: the desktop's fixed-width font (LogFont).
    {.key = "FaceName", .type = SettingType::Text, .section = "Font", .maxLength = 31,
     .overlong = Overlong::Cut},
};

#undef TRAWLIX_SETTING_TEXT

inline constexpr std::size_t kSettingCount = std::size(kSettingsSchema);

// A setting named by its key in the settings file. The name is looked up when the program is
// compiled: a key that is not declared above, or a setting of another type than the key's
// class takes, does not compile.
template <SettingType... Types>
class SettingKey {
public:
    consteval SettingKey(const char* key) : m_index(IndexOf(key)) {}

    constexpr std::size_t Index() const { return m_index; }
    constexpr const SettingSpec& Spec() const { return kSettingsSchema[m_index]; }

private:
    static consteval std::size_t IndexOf(std::string_view key)
    {
        for (std::size_t i = 0; i < kSettingCount; ++i) {
            if (key != kSettingsSchema[i].key)
                continue;
            if (((kSettingsSchema[i].type == Types) || ...))
                return i;
            throw "the setting has another type";
        }
        throw "no setting has this key";
    }

    std::size_t m_index;
};

using IntKey = SettingKey<SettingType::Int, SettingType::Flag, SettingType::Byte>;
using FlagKey = SettingKey<SettingType::Flag>;
using NumberKey = SettingKey<SettingType::Number>;
using TextKey = SettingKey<SettingType::Text>;
using BytesKey = SettingKey<SettingType::Bytes>;
using AnyKey = SettingKey<SettingType::Int, SettingType::Flag, SettingType::Byte,
                          SettingType::Number, SettingType::Text, SettingType::Bytes>;

// Keys are looked up without their section, so each is declared once across the sections.
consteval bool SettingKeysAreUnique()
{
    for (std::size_t i = 0; i < kSettingCount; ++i)
        for (std::size_t j = i + 1; j < kSettingCount; ++j)
            if (std::string_view(kSettingsSchema[i].key) == kSettingsSchema[j].key)
                return false;
    return true;
}
static_assert(SettingKeysAreUnique(), "a settings key is declared twice");

} // namespace app
