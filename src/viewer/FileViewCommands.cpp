// The view's commands and their enable rules.
#include "viewer/FileView.h"

#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "viewer/ClipboardCommands.h"
#include "viewer/FindReplace.h"
#include "viewer/PrintCommands.h"
#include "viewer/RecordCommands.h"

namespace viewer {

void CFileView::RegisterCommands(ui::CommandMap& map)
{
    map.On(ui::id::kGotoSelection, [this] { OnGotoSelection(); });
    map.OnUpdate(ui::id::kGotoSelection,
        [this](ui::CmdUI& ui) { ui.Enable(GetSelection().IsMarked()); });
    map.On(ui::id::kFollow, [this] { SetFollowing(!IsFollowing()); });
    map.OnUpdate(ui::id::kFollow, [this](ui::CmdUI& ui) {
        // Text decoded from inside an archive has no file of its own that could grow.
        ui.Enable(IsFileOpen() && !GetTextBuf()->IsDecoded());
        ui.SetCheck(IsFollowing());
    });
    m_clipboardCommands->RegisterCommands(map);

    m_findReplace->RegisterCommands(map);
    m_printCommands->RegisterCommands(map);
    m_recordCommands->RegisterCommands(map);
}

} // namespace viewer
