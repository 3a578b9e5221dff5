#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes of one fuzz input, taken from the front piece by piece: a flag, a small number, a
// length-prefixed string, and the rest. Past the end every piece reads as zero or empty, so any
// input is a valid one.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t Byte()
    {
        if (m_rest.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

    bool Flag() { return (Byte() & 1) != 0; }

    // A string of up to maxLength bytes, its length given by the byte in front of it.
    std::string_view Text(std::size_t maxLength)
    {
        const std::size_t length = std::min({std::size_t{Byte()}, maxLength, m_rest.size()});
        const std::string_view text = m_rest.substr(0, length);
        m_rest.remove_prefix(length);
        return text;
    }

    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
};
