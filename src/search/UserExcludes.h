#pragma once

#include <memory>

namespace search {

class IgnoreFile;

// The user's own git excludes file, as git finds it: core.excludesFile of the system's, the
// user's XDG and the user's home configuration (the last one that sets it; GIT_CONFIG_GLOBAL
// and GIT_CONFIG_NOSYSTEM taken as git takes them), else $XDG_CONFIG_HOME/git/ignore
// (~/.config/git/ignore). Null when there is none or it holds no pattern. A repository's own
// configuration and included files are not read.
std::shared_ptr<const IgnoreFile> UserExcludesFile();

} // namespace search
