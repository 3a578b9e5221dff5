// The file-name wildcard against a plain reference match, and the list splitter: an item
// written with QuotedListItem comes back whole from SplitList, among other items.
#include "FuzzInput.h"

#include "platform/CodePage.h"
#include "platform/Wildcard.h"
#include "search/SpecList.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The classic table: matches[i][j] says whether the first i bytes of the pattern match the
// first j of the name. "*" any run, "?" one byte (Windows-1252), letters without regard to
// case.
bool PlainWildcard(std::string_view pattern, std::string_view name)
{
    std::vector<std::vector<bool>> matches(pattern.size() + 1,
                                           std::vector<bool>(name.size() + 1, false));
    matches[0][0] = true;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        const char p = pattern[i - 1];
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (p == '*') {
                matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
            } else if (j > 0) {
                const bool same = p == '?'
                                  || platform::ToUpper(static_cast<unsigned char>(p))
                                         == platform::ToUpper(static_cast<unsigned char>(name[j - 1]));
                matches[i][j] = same && matches[i - 1][j - 1];
            }
        }
    }
    return matches[pattern.size()][name.size()];
}

// A pattern ending in ".*" also matches the names without that part.
bool ReferenceWildcard(std::string_view pattern, std::string_view name)
{
    return PlainWildcard(pattern, name)
           || (pattern.ends_with(".*") && PlainWildcard(pattern.substr(0, pattern.size() - 2), name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::SelectCodePage(platform::CodePage::Windows1252);
    FuzzInput input(data, size);
    const std::string_view pattern = input.Text(24);
    const std::string_view name = input.Text(40);
    Check(platform::MatchWildcard(pattern, name) == ReferenceWildcard(pattern, name));

    const std::string_view item = input.Text(64);
    const std::string_view list = input.Rest();
    const std::vector<std::string> items = search::SplitList(list, search::kListSeparators);
    for (const std::string& each : items)
        Check(!each.empty());
    if (item.empty() || item.find('"') != std::string_view::npos)
        return 0;
    const std::string quoted = search::QuotedListItem(item, search::kListSeparators);
    const std::vector<std::string> alone = search::SplitList(quoted, search::kListSeparators);
    Check(alone.size() == 1 && alone.front() == item);
    return 0;
}
