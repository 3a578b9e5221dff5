/*
 * Hands each notice straight to the platform unless a derived class overrides it.
 */
#include "text/Progress.h"

#include "platform/Hooks.h"

namespace text {

void Progress::Notice(std::string_view text)
{
    platform::ShowNotice(text);
}

} // namespace text
