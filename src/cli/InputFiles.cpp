/*
 * Gives each operand a path that can be opened again and again, by copying streams into spools
 * that the object keeps.
 */
#include "cli/InputFiles.h"

namespace cli {

bool InputFiles::Resolve(const std::string& operand, Input& input, std::string& error)
{
    const bool standardInput = operand == "-";
    input.shown = standardInput ? kStandardInputName : operand;
    if (!standardInput && !platform::IsStreamPath(operand)) {
        input.path = operand;
        return true;
    }
    for (const Spool& taken : m_spools) {
        if (taken.shown == input.shown) { // a stream is read once; its copy serves again
            input.path = taken.spool->Path();
            return true;
        }
    }
    // Kept in the list only once the stream was read to its end, so a failed one leaves no entry
    // behind.
    auto spool = std::make_unique<platform::InputSpool>();
    if (!(standardInput ? spool->TakeStandardInput() : spool->Take(operand))) {
        error = spool->Error();
        return false;
    }
    input.path = spool->Path();
    m_spools.push_back({std::move(spool), input.shown});
    return true;
}

// The pointer leads into m_spools, so it holds only until Resolve adds another spool.
const std::string* InputFiles::ShownName(const std::string& path) const
{
    for (const Spool& taken : m_spools)
        if (taken.spool->Path() == path)
            return &taken.shown;
    return nullptr;
}

} // namespace cli
