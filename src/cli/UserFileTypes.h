#pragma once

#include <string>

namespace cli {

// The user's own file types as the program's settings keep them (FileTypes in the
// [Settings] section of $XDG_CONFIG_HOME/Morvane/Trawlix32.ini, ~/.config without it), in the
// form search::ParseFileTypes reads; empty when there are none or the file cannot be read.
std::string UserFileTypesText();

} // namespace cli
