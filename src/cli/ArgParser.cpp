/*
 * Walks the arguments once, sorting each into an operand, a long option or a group of short
 * letters. Find looks the option up in the table or sets the error, Use records the use and
 * returns the option's value list, and the Take methods fill that list, moving the shared index
 * past each argument they consume as a value. The first failure ends the parse and leaves what was
 * gathered before it in place.
 */
#include "cli/ArgParser.h"

namespace cli {

ArgParser::ArgParser(CommandSet command) : m_command(command) {}

bool ArgParser::Parse(int argc, char** argv)
{
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string arg = argv[index];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            m_operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.compare(0, 2, "--") == 0) {
            // The index goes by reference: for "--tab-size 4 x" it comes back standing on "4", so
            // the loop goes on with "x".
            if (!TakeLong(arg.substr(2), index, argc, argv))
                return false;
        } else if (!TakeShortGroup(arg.substr(1), index, argc, argv)) {
            return false;
        }
    }
    return true;
}

bool ArgParser::Has(const std::string& longName) const
{
    return m_values.count(longName) != 0;
}

const std::vector<std::string>& ArgParser::Values(const std::string& longName) const
{
    // A reference is returned, so the empty list must outlive the call. Test Has() before taking
    // back() of the result.
    static const std::vector<std::string> none;
    const auto found = m_values.find(longName);
    return found == m_values.end() ? none : found->second;
}

bool ArgParser::Overrides(const std::string& longName, const std::string& other) const
{
    const auto mine = m_lastUse.find(longName);
    if (mine == m_lastUse.end())
        return false;
    const auto theirs = m_lastUse.find(other);
    // For -i -s -i the last uses are numbered 3 and 2, so -i overrides -s.
    return theirs == m_lastUse.end() || mine->second > theirs->second;
}

// The command's option that fits the key; else null, with the error said: an option of another
// command is named as such, so that a habit from one command is not taken for a typo.
const Option* ArgParser::Find(bool (*fits)(const Option&, const std::string&),
                              const std::string& key, const std::string& shown)
{
    for (const Option& option : Options()) {
        if (!fits(option, key))
            continue;
        // The first entry that fits decides; a later one with the same letter or name is not
        // tried.
        if (option.In(m_command))
            return &option;
        m_error = "option " + shown + " does not apply to this command";
        return nullptr;
    }
    m_error = "unknown option " + shown;
    return nullptr;
}

std::vector<std::string>& ArgParser::Use(const Option& option)
{
    m_lastUse[option.name] = ++m_uses;
    return m_values[option.name];
}

bool ArgParser::TakeShortGroup(const std::string& group, int& index, int argc, char** argv)
{
    for (std::size_t at = 0; at < group.size(); ++at) {
        const std::string shown = std::string("-") + group[at];
        const Option* option = Find(
            [](const Option& o, const std::string& key) { return o.letter == key[0]; },
            std::string(1, group[at]), shown);
        if (option == nullptr)
            return false;
        auto& values = Use(*option);
        if (!option->TakesValue()) {
            // A flag stores one empty string per use, so the list's size counts the uses.
            values.emplace_back();
            continue;
        }
        if (at + 1 < group.size()) {
            // The rest of the group is the value, even if it looks like letters: "-T4" gives "4".
            values.push_back(group.substr(at + 1));
        } else if (index + 1 < argc) {
            // The next argument is taken whatever it looks like, so "-t -h" gives the value "-h".
            values.emplace_back(argv[++index]);
        } else {
            m_error = "option " + shown + " needs a value";
            return false;
        }
        return TakeFollowingValues(*option, shown, index, argc, argv);
    }
    return true;
}

bool ArgParser::TakeFollowingValues(const Option& option, const std::string& shown, int& index,
                                    int argc, char** argv)
{
    auto& values = m_values[option.name];
    // Counts from 1 because the caller has already stored the first value.
    for (int taken = 1; taken < option.valueCount; ++taken) {
        if (index + 1 >= argc) {
            m_error =
                "option " + shown + " needs " + std::to_string(option.valueCount) + " values";
            return false;
        }
        values.emplace_back(argv[++index]);
    }
    return true;
}

bool ArgParser::TakeLong(const std::string& text, int& index, int argc, char** argv)
{
    const std::size_t equals = text.find('=');
    // Without "=" the position is npos and substr returns the whole text.
    const std::string name = text.substr(0, equals);
    const Option* option = Find(
        [](const Option& o, const std::string& key) { return key == o.name; }, name, "--" + name);
    if (option == nullptr)
        return false;
    auto& values = Use(*option);
    if (!option->TakesValue()) {
        if (equals != std::string::npos) {
            m_error = "option --" + name + " takes no value";
            return false;
        }
        values.emplace_back();
        return true;
    }
    if (equals != std::string::npos) {
        // Only the first "=" splits: "--name=a=b" gives "a=b", and "--name=" gives an empty value.
        values.push_back(text.substr(equals + 1));
    } else if (index + 1 < argc) {
        values.emplace_back(argv[++index]);
    } else {
        m_error = "option --" + name + " needs a value";
        return false;
    }
    return TakeFollowingValues(*option, "--" + name, index, argc, argv);
}

} // namespace cli
