#pragma once

#include <string>

namespace cli {

// The shell completion of trawlix-cli for bash, zsh or fish, made from the command list and
// the option table, so that it offers every command and option and never one that is gone.
// Empty for another shell.
std::string CompletionFor(const std::string& shell);

} // namespace cli
