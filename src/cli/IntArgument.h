#pragma once

#include <string>

namespace cli {

// Reads a whole decimal integer (optional sign); false when anything else is in the text.
bool ParseIntArgument(const std::string& text, int& value);

} // namespace cli
