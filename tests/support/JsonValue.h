#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One JSON value as a test reads it: enough of RFC 8259 to check the records that tools write
// (objects, arrays, strings with their escapes, integers, true, false, null).
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool Is(Kind k) const { return kind == k; }
    // The member of an object, or null when there is none (or this is no object).
    const JsonValue* Member(const std::string& name) const;
};

// The value that the text holds whole, or nullopt when it is no valid JSON.
std::optional<JsonValue> ParseJson(std::string_view text);

} // namespace testsupport
