#pragma once

#include "text/LineStore.h"

#include <cstdint>

namespace text {

// One change of a text buffer's lines as the buffer reports it to its listener: once per edit,
// or once for all the edits of a group (CTextBuf::EditGroup).
struct LineChange {
    std::uint64_t revision = 0; // the buffer's revision once the change was made
    LineStore::Index first = 0; // the first line that may differ from before
    // The last line that may differ, numbered as after the change; below first when no line is
    // left from first on.
    LineStore::Index last = -1;
    // Lines were inserted or removed: every line from first on may stand at a new index, and
    // last is the buffer's last line.
    bool renumbered = false;

    bool operator==(const LineChange&) const = default;
};

} // namespace text
