#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Local paths as file URLs, the way drags and copied files carry them between programs
// ("text/uri-list"): byte for byte, so that a name that is no UTF-8 still names its file.

// The URL of an absolute path: "file://" and the path with every byte other than a letter, a
// digit or one of "-._~/" percent-encoded.
std::string FileUrl(std::string_view path);

// The local paths that a "text/uri-list" names, in order, each percent-decoded to its bytes:
// "file:" URLs without a host or on "localhost". Lines beginning with "#" are comments; any
// other URL is left out.
std::vector<std::string> LocalPathsOfUriList(std::string_view list);

} // namespace ui
