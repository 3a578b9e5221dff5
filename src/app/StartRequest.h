#pragma once

#include <string>
#include <vector>

namespace app {

// What a start of the program asks the window to show: the files to open, in the order named
// (the last is shown, the others go into the file history), and the folder to make the current
// directory. Paths are full paths as file-name bytes.
struct StartRequest {
    std::vector<std::string> files;
    std::string directory; // empty: the current directory stays
    bool newWindow = false; // a window of its own, even when one already runs
    // The desktop's token for bringing the window to the front (XDG_ACTIVATION_TOKEN), handed
    // over with the request; empty when the start had none.
    std::string activationToken;

    bool IsEmpty() const { return files.empty() && directory.empty(); }
    bool operator==(const StartRequest&) const = default;
};

} // namespace app
