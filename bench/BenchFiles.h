#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// A generated text file of lines 40 to 100 bytes long (words of lower-case letters, LF line
// ends), made once per process under the temporary folder and read once so that it sits in
// the page cache. The same bytes on every run: the generator is seeded.
const std::string& CachedTextFile(std::uint64_t bytes);

// A generated text file of `lines` lines of exactly lineBytes bytes each before their LF, words
// of lower-case letters; when everyLine is given, each line holds it once as a word at a place
// of its own. Made once per process and page-cached like CachedTextFile.
const std::string& CachedLinesFile(std::uint64_t lines, std::size_t lineBytes,
                                   const std::string& everyLine = {});

// Resident memory of this process in bytes.
std::uint64_t ResidentBytes();

} // namespace bench
