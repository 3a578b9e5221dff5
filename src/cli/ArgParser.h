#pragma once

#include "cli/OptionTable.h"

#include <map>
#include <string>
#include <vector>

namespace cli {

// Getopt-style parsing of the options that the table gives one command: "-rs", "-T 4", "-T4",
// "--tab-size 4", "--tab-size=4"; "--" ends the options; everything else is an operand, kept
// in order ("-" too: standard input). An option of several values takes its first one as any
// option does and the others from the arguments that follow.
class ArgParser {
public:
    explicit ArgParser(CommandSet command);

    // argv[0] is the command's own name. False on an unknown option, one the command does not
    // take, or a missing value; Error() then says which.
    bool Parse(int argc, char** argv);

    bool Has(const std::string& longName) const;
    // Every value given for an option, in order (all values of one use, then the next use's).
    const std::vector<std::string>& Values(const std::string& longName) const;
    // Of two options that undo each other (-i and -s), whether the first was given after the
    // second, or alone.
    bool Overrides(const std::string& longName, const std::string& other) const;
    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string& Error() const { return m_error; }

private:
    const Option* Find(bool (*fits)(const Option&, const std::string&), const std::string& key,
                       const std::string& shown);
    bool TakeShortGroup(const std::string& group, int& index, int argc, char** argv);
    bool TakeLong(const std::string& text, int& index, int argc, char** argv);
    bool TakeFollowingValues(const Option& option, const std::string& shown, int& index,
                             int argc, char** argv);
    std::vector<std::string>& Use(const Option& option);

    CommandSet m_command;
    std::map<std::string, std::vector<std::string>> m_values;
    std::map<std::string, int> m_lastUse; // the order of the latest use of each option
    int m_uses = 0;
    std::vector<std::string> m_operands;
    std::string m_error;
};

} // namespace cli
