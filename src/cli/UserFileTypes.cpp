/*
 * Fetches one value, FileTypes, from the user's settings file by reading it whole and scanning it
 * line by line. A missing file, one too large and one without the key all give the same empty
 * text, so the caller cannot tell them apart.
 */
#include "cli/UserFileTypes.h"

#include "platform/FileReader.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <string_view>

namespace cli {
namespace {

constexpr std::uint64_t kLargestSettingsFile = 1 << 20;

// Carriage return is among the trimmed characters, so files with CR LF line ends read the same as
// those with LF alone.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// A value in matching quotes loses them, as the program reads its settings.
std::string_view Unquoted(std::string_view value)
{
    // The size test keeps a lone quote from being taken as both its own opening and closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string SettingsPath()
{
    // A variable that is set but empty counts as unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config && *config ? config : platform::HomeDirectory() + "/.config";
    return folder + "/Morvane/Trawlix32.ini";
}

} // namespace

std::string UserFileTypesText()
{
    platform::FileReader reader;
    // The size is checked before the buffer is allocated from it; a file of exactly 1048576 bytes
    // is still read.
    if (!reader.Open(SettingsPath()) || reader.Size() > kLargestSettingsFile)
        return {};
    std::string text(static_cast<std::size_t>(reader.Size()), '\0');
    // Cuts the buffer to the bytes really read, so that no zero padding is scanned.
    text.resize(reader.ReadAt(0, text.data(), text.size()));
    bool inSettings = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = Trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            // The comparison is exact, case included, and any other section header turns the flag
            // off again.
            inSettings = line == "[Settings]";
            continue;
        }
        // Splits at the first equals sign, so the value may hold more of them.
        const std::size_t equals = line.find('=');
        // Of a key given twice the first counts.
        if (inSettings && equals != std::string_view::npos
            && Trimmed(line.substr(0, equals)) == "FileTypes")
            return std::string(Unquoted(Trimmed(line.substr(equals + 1))));
    }
    return {};
}

} // namespace cli
