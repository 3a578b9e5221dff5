/*
 * Turns a stream of XML into plain text, leaving out the tags and decoding the entities. Read
 * takes the input byte by byte through three states, text, tag and entity, with Refill fetching
 * the next block when one is used up. The state, the bytes held of a tag or entity and the
 * line-start mark are members, so either may be split between two blocks or two calls of Read.
 * Line ends in the output come from closing tags, not from the line breaks of the source.
 */
#include "search/XmlText.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace search {
namespace {

constexpr std::size_t kInputBlock = 64 << 10;
// Bytes kept of a tag (enough for its name) and of an entity; the rest is not needed.
constexpr std::size_t kMostHeld = 64;
// The most bytes one input byte can put out: a character reference in UTF-8.
constexpr std::size_t kMostOut = 4;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The element's name without its namespace prefix, and whether the tag ends it ("</p>",
// "<br/>") rather than starts it.
std::string_view LocalName(std::string_view tag, bool& ends)
{
    // The tag comes without its angle brackets: "/w:p" gives "p" and "w:br/" gives "br", both
    // ending; "w:p" gives "p", not ending.
    ends = tag.starts_with('/') || tag.ends_with('/');
    if (tag.starts_with('/'))
        tag.remove_prefix(1);
    std::size_t end = 0;
    while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '/')
        ++end;
    tag = tag.substr(0, end);
    // Searched only after the attributes are cut off, so a colon in one of them is not taken for
    // the prefix.
    const std::size_t colon = tag.find(':');
    return colon == std::string_view::npos ? tag : tag.substr(colon + 1);
}

char CharacterFor(std::string_view name, bool ends)
{
    static constexpr std::array kLineEnds{"p",  "h",  "h1", "h2", "h3",         "h4",
                                          "h5", "h6", "li", "tr", "si",         "title",
                                          "div", "blockquote", "pre", "line-break", "br", "cr"};
    // Only the end of an element puts something out, so "<p>text</p>" gives one line end and not
    // two. 0 stands for no character.
    if (!ends)
        return 0;
    for (std::string_view lineEnd : kLineEnds) {
        if (name == lineEnd)
            return '\n';
    }
    if (name == "tab")
        return '\t';
    if (name == "s")
        return ' ';
    return 0;
}

// Needs room for four bytes at out and a code of at most 0x10FFFF. 0x20AC, for example, becomes
// the three bytes E2 82 AC.
std::size_t PutUtf8(unsigned long code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

} // namespace

XmlText::XmlText(ByteStream& source)
    : m_source(source), m_input(std::make_unique<char[]>(kInputBlock))
{
}

// Overwrites the block, so it may be called only when all of it has been used. Once the source has
// returned 0 it is not read again.
bool XmlText::Refill()
{
    if (m_ended)
        return false;
    m_inputLength = m_source.Read(m_input.get(), kInputBlock);
    m_inputAt = 0;
    m_ended = m_inputLength == 0;
    return !m_ended;
}

// The target must hold at least kMostOut bytes: a shorter one gets 0, the same as the end of the
// text. A tag or entity still open when the input ends puts out nothing.
std::size_t XmlText::Read(char* target, std::size_t length)
{
    char* out = target;
    char* const end = target + length;
    // Room is checked before a byte is taken, since that byte may complete a four-byte character.
    // With a length of 10 and enough input, Read returns between 7 and 10 bytes.
    while (end - out >= static_cast<std::ptrdiff_t>(kMostOut)) {
        if (m_inputAt == m_inputLength && !Refill())
            break;
        const char c = m_input[m_inputAt++];
        switch (m_state) {
        case State::Text:
            if (c == '<') {
                m_state = State::Tag;
                m_held.clear();
            } else if (c == '&') {
                m_state = State::Entity;
                m_held.clear();
            } else {
                PutText(c, out);
            }
            break;
        case State::Tag:
            if (c == '>')
                EndTag(out);
            else if (m_held.size() < kMostHeld)
                m_held.push_back(c);
            else
                m_held.back() = c; // keeps a closing "/" seen
            break;
        case State::Entity:
            if (c == ';' || m_held.size() >= kMostHeld)
                EndEntity(out);
            else
                m_held.push_back(c);
            break;
        }
    }
    return static_cast<std::size_t>(out - target);
}

void XmlText::PutText(char c, char*& out)
{
    // A line break in the source is mere white space here. At the start of a line white space is
    // dropped, which removes the indentation between tags.
    if (c == '\n' || c == '\r')
        c = ' ';
    if (m_lineStart && IsSpace(c))
        return;
    m_lineStart = c == '\n';
    *out++ = c;
}

void XmlText::EndTag(char*& out)
{
    m_state = State::Text;
    bool ends = false;
    const std::string_view name = LocalName(m_held, ends);
    const char c = CharacterFor(name, ends);
    // Written directly, because PutText would turn the line end into a space. Marking the line
    // start makes "</p>", a line break and indentation come out as one line end.
    if (c == '\n') {
        *out++ = '\n';
        m_lineStart = true;
    } else if (c != 0) {
        *out++ = c;
        // A space or tab from a tag is kept even at the start of a line, and white space after it
        // counts as text.
        m_lineStart = false;
    }
}

void XmlText::EndEntity(char*& out)
{
    m_state = State::Text;
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [name, c] : kNamed) {
        if (m_held == name) {
            PutText(c, out);
            return;
        }
    }
    // Both "#x20AC" and "#8364" give 0x20AC. An unknown name or a reference without digits leaves
    // 0 and is dropped; a number too large for strtoul comes back as its greatest value and is
    // dropped by the upper limit.
    unsigned long code = 0;
    if (m_held.size() > 1 && m_held[0] == '#') {
        const bool hex = m_held[1] == 'x' || m_held[1] == 'X';
        code = std::strtoul(m_held.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
    }
    if (code == 0 || code > 0x10FFFF)
        return;
    // These go through PutText to follow its rules for white space: "&#10;" becomes a space, or
    // nothing at the start of a line.
    if (code < 0x80) {
        PutText(static_cast<char>(code), out);
        return;
    }
    out += PutUtf8(code, out);
    m_lineStart = false;
}

} // namespace search
