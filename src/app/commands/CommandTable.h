#pragma once

#include <span>

namespace app {

// One command of the program: its ID and its string-table entry, whose part before the line
// break is the status-bar prompt and whose part after it (if any) is the toolbar tool tip.
// Commands with a check mark carry `check`.
struct CommandInfo {
    int id;
    const char* promptAndTip;
    bool check = false;
};

// One row of a menu: a command with its item text (mnemonic as '&', a shown key after a tab),
// or a separator (id 0).
struct MenuItem {
    int id;
    const char* text;
};

struct MenuInfo {
    const char* title;
    std::span<const MenuItem> items;
};

// An accelerator: a key in QKeySequence's portable text form and the command it runs.
struct Accelerator {
    const char* key;
    int id;
};

// A toolbar slot: a command with the desktop theme's icon name and the program's own icon in
// the resources, or a separator (id 0).
struct ToolbarSlot {
    int id;
    const char* themeIcon;
    const char* ownIcon;
};

std::span<const CommandInfo> Commands();
std::span<const MenuInfo> Menus();
std::span<const Accelerator> Accelerators();
std::span<const ToolbarSlot> ToolbarSlots();

} // namespace app
