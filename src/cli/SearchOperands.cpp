/*
 * Sorts the operands of a search into runs that keep the order given, asking the file system what
 * each one is. Neighbours of the same kind share a run; streams are resolved through the caller's
 * InputFiles first and then count as files.
 */
#include "cli/SearchOperands.h"

#include "platform/DirectoryListing.h"
#include "platform/InputSpool.h"

#include <cerrno>

namespace cli {
namespace {

void Add(SearchOperands& operands, bool files, std::string item)
{
    // A new run starts only where the kind changes: a.txt b.txt src c.txt gives three runs,
    // {a.txt, b.txt}, {src} and {c.txt}.
    if (operands.runs.empty() || operands.runs.back().files != files)
        operands.runs.push_back({files, false, {}});
    operands.runs.back().items.push_back(std::move(item));
}

} // namespace

SearchOperands ReadSearchOperands(const std::vector<std::string>& given, bool pathList,
                                  InputFiles& inputs)
{
    SearchOperands operands;
    // Pushed before any operand so that the list is walked first; a folder given as the first
    // operand joins this same run.
    if (pathList)
        operands.runs.push_back({false, true, {}});
    std::vector<std::string> items = given;
    if (items.empty() && !pathList)
        items.emplace_back(platform::StandardInputIsPiped() ? "-" : ".");
    for (const std::string& item : items) {
        if (item == "-" || platform::IsStreamPath(item)) {
            InputFiles::Input input;
            std::string error;
            if (inputs.Resolve(item, input, error))
                Add(operands, true, input.path);
            else
                operands.unreadable.push_back(item + ": " + error);
            continue;
        }
        switch (platform::TypeOfPath(item, true)) {
        case platform::FileType::Directory:
            Add(operands, false, item);
            break;
        case platform::FileType::Regular:
            Add(operands, true, item);
            break;
        case platform::FileType::Unknown:
            // The walk says why: missing, no rights, too long.
            Add(operands, false, item);
            break;
        // What exists but is neither folder nor regular file has no system error of its own, so
        // EINVAL stands in as the reason.
        default:
            operands.problems.push_back({item, EINVAL});
            break;
        }
    }
    return operands;
}

} // namespace cli
