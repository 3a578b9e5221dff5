// The view's commands and their enable rules.
#include "viewer/FileView.h"

#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"

void CFileView::RegisterCommands(ui::CommandMap& map)
{
    map.On(ui::id::kGotoSelection, [this] { OnGotoSelection(); });
    map.OnUpdate(ui::id::kGotoSelection,
        [this](ui::CmdUI& ui) { ui.Enable(GetSelection().IsMarked()); });
}
