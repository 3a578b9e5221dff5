/*
 * Splits a command line into words by shell-like quoting rules and builds from a template the
 * words that open a file at a line. The Splitter reads the line once, from left to right, and
 * stops at the first error. Placeholders are replaced only after the split, so a file name with
 * blanks or quotes stays within one word.
 */
#include "platform/CommandWords.h"

namespace platform {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Whether a backslash within double quotes escapes `c`.
bool EscapesInDoubleQuotes(char c)
{
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

// The splitter's walk over one line: `word` collects the current word, `inWord` says whether one
// has begun (an empty pair of quotes begins one).
class Splitter {
public:
    explicit Splitter(std::string_view line) : m_line(line) {}

    // Good for one call, since the result is moved out. After an error the words are dropped, so a
    // caller never gets half a command.
    CommandWords Split()
    {
        while (m_pos < m_line.size() && m_result.error.empty())
            Step();
        // The last word has no blank after it to end it.
        EndWord();
        if (!m_result.error.empty())
            m_result.words.clear();
        return std::move(m_result);
    }

private:
    void Step()
    {
        // The position moves on before the choice, so each handler starts just after the character
        // that called it.
        const char c = m_line[m_pos++];
        if (IsBlank(c))
            EndWord();
        else if (c == '\'')
            SingleQuoted();
        else if (c == '"')
            DoubleQuoted();
        else if (c == '\\')
            Escaped();
        else
            Append(c);
    }

    void SingleQuoted()
    {
        // Set even if nothing follows, so that '' yields an empty word. Quotes do not end a word
        // either: a'b c'd is the single word "ab cd".
        m_inWord = true;
        const std::size_t end = m_line.find('\'', m_pos);
        if (end == std::string_view::npos) {
            m_result.error = "a single quote is not closed";
            return;
        }
        m_word.append(m_line.substr(m_pos, end - m_pos));
        m_pos = end + 1;
    }

    void DoubleQuoted()
    {
        m_inWord = true;
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos++];
            if (c == '"')
                return;
            // Before any other character the backslash is kept as it stands: "a\d" keeps all three
            // characters.
            if (c == '\\' && m_pos < m_line.size() && EscapesInDoubleQuotes(m_line[m_pos])) {
                // A backslash and a line feed join two lines, so both vanish.
                if (m_line[m_pos] != '\n')
                    m_word += m_line[m_pos];
                ++m_pos;
            } else {
                m_word += c;
            }
        }
        m_result.error = "a double quote is not closed";
    }

    void Escaped()
    {
        if (m_pos == m_line.size()) {
            m_result.error = "the line ends in a backslash";
            return;
        }
        const char c = m_line[m_pos++];
        // An escaped line feed neither begins nor ends a word: ab, backslash, line feed, cd gives
        // "abcd".
        if (c != '\n')
            Append(c);
    }

    void Append(char c)
    {
        m_inWord = true;
        m_word += c;
    }

    void EndWord()
    {
        // Without this test each further blank in a row would add an empty word.
        if (m_inWord)
            m_result.words.push_back(std::move(m_word));
        m_word.clear();
        m_inWord = false;
    }

    // Only a view: the caller's characters must outlive the Splitter.
    std::string_view m_line;
    std::size_t m_pos = 0;
    std::string m_word;
    bool m_inWord = false;
    CommandWords m_result;
};

// The word with its placeholders replaced; `usedFile` is set when it held `%f`.
std::string ExpandPlaceholders(const std::string& word, const std::string& file,
    const std::string& line, bool& usedFile)
{
    std::string expanded;
    // One pass over the word, and inserted text is not looked at again, so a file named "a%l"
    // keeps its name. "%%f" becomes "%f" and does not count as a use of the file.
    for (std::size_t i = 0; i < word.size(); ++i) {
        // The NUL stands for the end of the word, so a lone % there is copied.
        const char next = i + 1 < word.size() ? word[i + 1] : '\0';
        if (word[i] != '%' || (next != 'f' && next != 'l' && next != '%')) {
            expanded += word[i];
            continue;
        }
        if (next == 'f') {
            expanded += file;
            usedFile = true;
        } else if (next == 'l') {
            expanded += line;
        } else {
            expanded += '%';
        }
        ++i;
    }
    return expanded;
}

} // namespace

CommandWords SplitCommandLine(std::string_view line)
{
    return Splitter(line).Split();
}

CommandWords EditorCommandWords(std::string_view commandTemplate, const std::string& file,
    long line)
{
    CommandWords command = SplitCommandLine(commandTemplate);
    if (!command.error.empty())
        return command;
    if (command.words.empty()) {
        command.error = "the command is empty";
        return command;
    }
    const std::string lineText = std::to_string(line);
    bool usedFile = false;
    for (std::string& word : command.words)
        word = ExpandPlaceholders(word, file, lineText, usedFile);
    if (!usedFile)
        command.words.push_back(file);
    return command;
}

} // namespace platform
