#pragma once

#include <QFlags>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace session {

// A place in a file that the windows ask to open: the search pane, the file history, opening at
// a search's match and the external editor all name it this way.
struct Location {
    std::string path; // the file; empty closes the open one
    // The line (0-based) to show at the top; none: the top of the file, or its first match when
    // the file is opened at a match.
    std::optional<std::int64_t> line = {};
    // One match in that line to mark: the byte it begins at and its length; none: the line's
    // first match.
    std::optional<std::size_t> column = {};
    std::size_t length = 0;
};

enum class OpenFlag {
    None = 0,
    // The file being left goes into the file history with the line it showed first.
    PushHistory = 1 << 0,
    // The shown search's match is marked (at the location's line, or the file's first match when
    // the setting asks for it), and its criteria become the ones Find Next goes on with.
    AtMatch = 1 << 1,
    // The external editor opens the file at the line instead of the viewer.
    InEditor = 1 << 2,
};
Q_DECLARE_FLAGS(OpenFlags, OpenFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpenFlags)

} // namespace session
