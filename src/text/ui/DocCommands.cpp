// The document's commands and their enable rules.
#include "text/ui/Doc.h"

#include "ui/CommandMap.h"

namespace text {

void CDoc::RegisterCommands([[maybe_unused]] ui::CommandMap& map)
{
}

} // namespace text
