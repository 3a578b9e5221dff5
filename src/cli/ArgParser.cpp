/*
 * Sorts a command line into option values, keyed by long name, and operands. Parse walks the
 * arguments and hands each option to TakeShortGroup or TakeLong, which look it up in the specs and
 * store what it takes; TakeFollowingValues adds the rest for options of several values. They share
 * the index by reference, so an argument consumed as a value is not looked at again. The first
 * error stops the walk and leaves its text in m_error.
 */
#include "cli/ArgParser.h"

namespace cli {

ArgParser::ArgParser(std::vector<OptionSpec> specs) : m_specs(std::move(specs)) {}

// Nothing is cleared here, so a second call would add to the results of the first.
bool ArgParser::Parse(int argc, char** argv)
{
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string arg = argv[index];
        // A lone "-" and an empty argument count as operands, and after "--" so does everything
        // else, even "-x".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            m_operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.compare(0, 2, "--") == 0) {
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
    // The shared empty list lets an option that was not given return a valid reference.
    static const std::vector<std::string> none;
    const auto found = m_values.find(longName);
    return found == m_values.end() ? none : found->second;
}

const OptionSpec* ArgParser::FindShort(char name) const
{
    // The test for 0 keeps options without a short form out of the search.
    for (const OptionSpec& spec : m_specs)
        if (spec.shortName != 0 && spec.shortName == name)
            return &spec;
    return nullptr;
}

const OptionSpec* ArgParser::FindLong(const std::string& name) const
{
    for (const OptionSpec& spec : m_specs)
        if (spec.longName == name)
            return &spec;
    return nullptr;
}

bool ArgParser::TakeShortGroup(const std::string& group, int& index, int argc, char** argv)
{
    for (std::size_t at = 0; at < group.size(); ++at) {
        const OptionSpec* spec = FindShort(group[at]);
        if (spec == nullptr) {
            m_error = std::string("unknown option -") + group[at];
            return false;
        }
        // Short and long forms store under the same long name. A flag adds one empty string per
        // use, so the number of values tells how often it was given.
        auto& values = m_values[spec->longName];
        if (!spec->takesValue) {
            values.emplace_back();
            continue;
        }
        // The rest of the group is the value: "-rT4" sets the flag r and gives T the value "4". If
        // nothing is left, the next argument is taken as it is, even when it starts with a dash.
        if (at + 1 < group.size()) {
            values.push_back(group.substr(at + 1));
        } else if (index + 1 < argc) {
            values.emplace_back(argv[++index]);
        } else {
            m_error = std::string("option -") + group[at] + " needs a value";
            return false;
        }
        return TakeFollowingValues(*spec, std::string("-") + group[at], index, argc, argv);
    }
    return true;
}

bool ArgParser::TakeFollowingValues(const OptionSpec& spec, const std::string& shown, int& index,
                                    int argc, char** argv)
{
    auto& values = m_values[spec.longName];
    // Counting starts at 1 because the caller has stored the first value. For "-x OLD NEW" the
    // loop runs once and takes NEW.
    for (int taken = 1; taken < spec.valueCount; ++taken) {
        if (index + 1 >= argc) {
            m_error = "option " + shown + " needs " + std::to_string(spec.valueCount) + " values";
            return false;
        }
        values.emplace_back(argv[++index]);
    }
    return true;
}

bool ArgParser::TakeLong(const std::string& text, int& index, int argc, char** argv)
{
    // Only the first "=" splits, so "--text=a=b" gives "a=b", and "--text=" gives an empty value
    // rather than a missing one. Without "=", substr takes the whole text as the name.
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const OptionSpec* spec = FindLong(name);
    if (spec == nullptr) {
        m_error = "unknown option --" + name;
        return false;
    }
    auto& values = m_values[spec->longName];
    if (!spec->takesValue) {
        if (equals != std::string::npos) {
            m_error = "option --" + name + " takes no value";
            return false;
        }
        values.emplace_back();
    } else if (equals != std::string::npos) {
        values.push_back(text.substr(equals + 1));
    } else if (index + 1 < argc) {
        values.emplace_back(argv[++index]);
    } else {
        m_error = "option --" + name + " needs a value";
        return false;
    }
    return spec->takesValue ? TakeFollowingValues(*spec, "--" + name, index, argc, argv) : true;
}

} // namespace cli
