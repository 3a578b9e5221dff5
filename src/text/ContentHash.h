#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text {

// A 64-bit hash of a file's bytes, taken as they stream past, to tell whether a file is still
// the one a replace planned (or wrote). It guards against change, not against an adversary.
// The value depends only on the bytes, never on how they were cut into pieces, and is the same
// in every build, so a journal written by one run is read by another.
class ContentHash {
public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const;

private:
    static constexpr std::size_t kStripe = 32;

    void Mix(const unsigned char* stripe);

    std::array<std::uint64_t, 4> m_lanes{0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL,
                                         0x165667B19E3779F9ULL, 0x27D4EB2F165667C5ULL};
    std::array<unsigned char, kStripe> m_tail{};
    std::size_t m_tailLength = 0;
    std::uint64_t m_length = 0;
};

} // namespace text
