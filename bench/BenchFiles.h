#pragma once

#include <cstdint>
#include <string>

namespace bench {

// A generated text file of lines 40 to 100 bytes long (words of lower-case letters, LF line
// ends), made once per process under the temporary folder and read once so that it sits in
// the page cache. The same bytes on every run: the generator is seeded.
const std::string& CachedTextFile(std::uint64_t bytes);

// Resident memory of this process in bytes.
std::uint64_t ResidentBytes();

} // namespace bench
