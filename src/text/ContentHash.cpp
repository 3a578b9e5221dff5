/*
 * Hashes a byte stream in 32-byte stripes, each split into four 64-bit words that feed four
 * separate lanes. Bytes short of a stripe wait in m_tail for the next Add. Value folds the lanes,
 * the tail and the total length together without changing the state, so adding may go on after it.
 */
#include "text/ContentHash.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace text {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

constexpr std::uint64_t RotateLeft(std::uint64_t value, int bits)
{
    // bits must be from 1 to 63, since a shift by 64 is undefined.
    return (value << bits) | (value >> (64 - bits));
}

// One load where the machine is little-endian, as x86 and ARM Linux are.
std::uint64_t LittleEndianWord(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int i = 7; i >= 0; --i)
            word = (word << 8) | bytes[i];
    }
    return word;
}

std::uint64_t Avalanche(std::uint64_t value)
{
    value ^= value >> 33;
    value *= kPrime2;
    value ^= value >> 29;
    value *= kPrime1;
    return value ^ (value >> 32);
}

} // namespace

void ContentHash::Mix(const unsigned char* stripe)
{
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
        std::uint64_t& value = m_lanes[lane];
        value += LittleEndianWord(stripe + lane * 8) * kPrime2;
        value = RotateLeft(value, 31) * kPrime1;
    }
}

void ContentHash::Add(std::string_view bytes)
{
    m_length += bytes.size();
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // A waiting tail is filled first, so that stripes start at multiples of 32 in the stream:
    // after 20 bytes, an Add of 50 gives 12 to the tail, mixes one more stripe and leaves 6.
    if (m_tailLength > 0) {
        const std::size_t taken = std::min(left, kStripe - m_tailLength);
        std::memcpy(m_tail.data() + m_tailLength, at, taken);
        m_tailLength += taken;
        at += taken;
        left -= taken;
        if (m_tailLength < kStripe)
            return;
        Mix(m_tail.data());
        m_tailLength = 0;
    }
    for (; left >= kStripe; at += kStripe, left -= kStripe)
        Mix(at);
    std::memcpy(m_tail.data(), at, left);
    m_tailLength = left;
}

std::uint64_t ContentHash::Value() const
{
    std::uint64_t value = m_length * kPrime1;
    for (const std::uint64_t lane : m_lanes)
        value = RotateLeft(value ^ Avalanche(lane), 27) * kPrime2;
    // Past m_tailLength the tail may still hold bytes of an earlier stripe, which must not count.
    for (std::size_t i = 0; i < m_tailLength; ++i)
        value = RotateLeft(value ^ (m_tail[i] * kPrime1), 11) * kPrime2;
    return Avalanche(value);
}

} // namespace text
