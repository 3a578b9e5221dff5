#pragma once

#include <cstddef>

namespace platform {

// The most files and folders this process may have open at once (the soft limit, ulimit -n).
std::size_t DescriptorLimit();
// How many more it may open now: the limit less those open.
std::size_t DescriptorsFree();
// Raises the soft limit to the hard one (ulimit -Hn), which the user may do too: a search walks
// on fewer threads when few are free.
void RaiseDescriptorLimit();

} // namespace platform
