/*
 * Reads JSON by recursive descent into a tree of JsonValue. ParseJson has a Parser read the whole
 * text; Value picks a reader by the first character, and Array and Object call Value again for
 * what they hold. All of them share the position m_at, which only moves forward. A failure travels
 * up as false, and ParseJson then drops the partly filled tree and returns nullopt.
 */
#include "support/JsonValue.h"

#include <cctype>

namespace testsupport {
namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    bool Whole(JsonValue& value)
    {
        // Space before a top-level value's end is skipped, then nothing may be left: "1 2" fails
        // because the position stops at the 2.
        return Value(value) && (Space(), m_at == m_text.size());
    }

private:
    void Space()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    // Skips space before looking, and keeps that space skipped even when the character is not
    // there.
    bool Take(char c)
    {
        Space();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool Word(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    bool Value(JsonValue& value)
    {
        Space();
        if (m_at >= m_text.size())
            return false;
        const char c = m_text[m_at];
        if (c == '{')
            return Object(value);
        if (c == '[')
            return Array(value);
        // The comma operator sets the kind first and then yields String's result.
        if (c == '"')
            return (value.kind = JsonValue::Kind::String, String(value.text));
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Number(value);
        // Every other first character ends up here; one that starts no literal, such as x, is
        // tried as "false" and refused by Word.
        value.kind = c == 'n' ? JsonValue::Kind::Null : JsonValue::Kind::Bool;
        value.boolean = c == 't';
        return Word(c == 'n' ? "null" : c == 't' ? "true" : "false");
    }

    bool Number(JsonValue& value)
    {
        value.kind = JsonValue::Kind::Number;
        const bool negative = m_text[m_at] == '-';
        m_at += negative ? 1 : 0;
        const std::size_t start = m_at;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            value.number = value.number * 10 + (m_text[m_at++] - '0');
        value.number = negative ? -value.number : value.number;
        // At least one digit is needed, so a lone minus fails. Reading stops at the first other
        // character: 1.5 leaves ".5", which the caller then refuses.
        return m_at > start;
    }

    bool String(std::string& out)
    {
        ++m_at; // the opening quote
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            const char c = m_text[m_at++];
            // JSON allows no raw control characters in a string. Without the cast, UTF-8 bytes
            // from 0x80 up would be negative where char is signed and be refused too.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const char escaped = m_text[m_at++];
            // The two strings run in parallel: n is at index 5 of the first, and the line feed it
            // stands for is at index 5 of the second.
            const std::string_view plain = "\"\\/bfnrt";
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t at = plain.find(escaped); at != std::string_view::npos) {
                out.push_back(meant[at]);
            } else if (escaped == 'u' && m_at + 4 <= m_text.size()) {
                const unsigned code = std::stoul(std::string(m_text.substr(m_at, 4)), nullptr, 16);
                m_at += 4;
                if (code >= 0x80)
                    return false; // not met in these records' escapes
                out.push_back(static_cast<char>(code));
            } else {
                return false;
            }
        }
        // The loop ends at the closing quote or at the end of the text; only the quote counts as
        // success, and it is stepped over.
        return m_at++ < m_text.size();
    }

    bool Array(JsonValue& value)
    {
        value.kind = JsonValue::Kind::Array;
        ++m_at;
        // The empty array is settled here because the loop demands a value after the bracket and
        // after each comma, which also makes "[1,]" fail.
        if (Take(']'))
            return true;
        do {
            value.items.emplace_back();
            if (!Value(value.items.back()))
                return false;
        } while (Take(','));
        return Take(']');
    }

    bool Object(JsonValue& value)
    {
        value.kind = JsonValue::Kind::Object;
        ++m_at;
        if (Take('}'))
            return true;
        do {
            std::string name;
            Space();
            // The quote is checked first because String steps over one character without looking
            // at it.
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !String(name) || !Take(':'))
                return false;
            if (!Value(value.members[name]))
                return false;
        } while (Take(','));
        return Take('}');
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

const JsonValue* JsonValue::Member(const std::string& name) const
{
    const auto found = members.find(name);
    // The pointer leads into this value's own map, so it must not outlive the value.
    return found == members.end() ? nullptr : &found->second;
}

std::optional<JsonValue> ParseJson(std::string_view text)
{
    JsonValue value;
    if (!Parser(text).Whole(value))
        return std::nullopt;
    return value;
}

} // namespace testsupport
