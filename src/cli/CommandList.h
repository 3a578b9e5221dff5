#pragma once

#include "cli/Command.h"

#include <span>

namespace cli {

// Every command of trawlix-cli, in the order the overview lists them.
std::span<const Command> Commands();

} // namespace cli
