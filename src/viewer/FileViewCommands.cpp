// The view's commands and their enable rules.
#include "viewer/FileView.h"

#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "viewer/ClipboardCommands.h"
#include "viewer/PrintCommands.h"
#include "viewer/RecordCommands.h"

namespace viewer {

void CFileView::RegisterCommands(ui::CommandMap& map)
{
    map.On(ui::id::kGotoSelection, [this] { OnGotoSelection(); });
    map.OnUpdate(ui::id::kGotoSelection,
        [this](ui::CmdUI& ui) { ui.Enable(GetSelection().IsMarked()); });
    m_clipboardCommands->RegisterCommands(map);

    const auto whileAFileIsOpen = [this](ui::CmdUI& ui) { ui.Enable(IsFileOpen()); };
    map.On(ui::id::kFindFirst, [this] { OnFindFirst(); });
    map.OnUpdate(ui::id::kFindFirst, whileAFileIsOpen);
    map.On(ui::id::kFindNext, [this] { OnFindNext(); });
    map.OnUpdate(ui::id::kFindNext, whileAFileIsOpen);
    map.On(ui::id::kEditReplace, [this] { OnEditFindReplace(); });
    map.OnUpdate(ui::id::kEditReplace, [this](ui::CmdUI& ui) { ui.Enable(CanFindReplace()); });

    m_printCommands->RegisterCommands(map);

    m_recordCommands->RegisterCommands(map);
}

} // namespace viewer
