#pragma once

#include "search/ByteStream.h"

#include <cstddef>
#include <memory>
#include <string>

namespace search {

// The text of an XML (or XHTML) part of a document, decoded as it is read: tags left out, a
// paragraph's, heading's, list item's, table row's or shared string's end and a line break made
// a line end, a tab element a tab and an OpenDocument space element a space, the five named
// entities and numeric character references decoded (to UTF-8), line ends inside the text
// read as spaces and the spaces that would start a line dropped.
class XmlText : public ByteStream {
public:
    explicit XmlText(ByteStream& source);

    std::size_t Read(char* target, std::size_t length) override;
    int Error() const override { return m_source.Error(); }

private:
    enum class State { Text, Tag, Entity };

    bool Refill();
    void EndTag(char*& out);
    void EndEntity(char*& out);
    void PutText(char c, char*& out);

    ByteStream& m_source;
    std::unique_ptr<char[]> m_input;
    std::size_t m_inputLength = 0;
    std::size_t m_inputAt = 0;
    bool m_ended = false;
    State m_state = State::Text;
    std::string m_held; // the tag's or entity's bytes so far, up to a few dozen
    bool m_lineStart = true;
};

} // namespace search
