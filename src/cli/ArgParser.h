#pragma once

#include <map>
#include <string>
#include <vector>

namespace cli {

struct OptionSpec {
    char shortName;       // 0 when the option has no short form
    std::string longName; // without the leading "--"
    bool takesValue;
    int valueCount = 1;   // values taken by one use when it takes any, as in "-x OLD NEW"
};

// Getopt-style parsing: "-rc", "-T 4", "-T4", "--tab-size 4", "--tab-size=4"; "--" ends the
// options; everything else is an operand, kept in order. An option of several values takes
// its first one as any option does and the others from the arguments that follow.
class ArgParser {
public:
    explicit ArgParser(std::vector<OptionSpec> specs);

    // argv[0] is the command's own name. False on an unknown option or a missing value; Error()
    // then says which.
    bool Parse(int argc, char** argv);

    bool Has(const std::string& longName) const;
    // Every value given for an option, in order (all values of one use, then the next use's).
    const std::vector<std::string>& Values(const std::string& longName) const;
    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string& Error() const { return m_error; }

private:
    const OptionSpec* FindShort(char name) const;
    const OptionSpec* FindLong(const std::string& name) const;
    bool TakeShortGroup(const std::string& group, int& index, int argc, char** argv);
    bool TakeLong(const std::string& text, int& index, int argc, char** argv);
    bool TakeFollowingValues(const OptionSpec& spec, const std::string& shown, int& index,
                             int argc, char** argv);

    std::vector<OptionSpec> m_specs;
    std::map<std::string, std::vector<std::string>> m_values;
    std::vector<std::string> m_operands;
    std::string m_error;
};

} // namespace cli
