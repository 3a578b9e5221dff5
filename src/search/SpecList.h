#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// The separators of the search's path and specification lists.
inline constexpr std::string_view kListSeparators = ";,|";
// The separator of the list of folders a deep search skips: folder names often hold commas.
inline constexpr std::string_view kSkipFolderSeparators = ";";

// The items of a list between any of the separators, exactly as they stand: nothing trimmed,
// empty items dropped. An item that begins with a double quote runs to the next double quote,
// separators and all, and loses its quotes ("/data/a,b";/srv is two items); an item without a
// closing quote runs to the end of the list.
std::vector<std::string> SplitList(std::string_view list, std::string_view separators);

// The item as it is written in a list: in double quotes when it holds a separator, so that
// SplitList gives it back whole. (A name that holds both a separator and a double quote cannot
// be written in a list; the program passes the directories it supplies itself whole.)
std::string QuotedListItem(std::string_view item, std::string_view separators);

// The wildcard a file specification stands for: one that begins with a period reads as if "*"
// stood before it (".c" is "*.c").
std::string SpecPattern(std::string_view spec);

} // namespace search
