#pragma once

#include "app/StartRequest.h"

#include <string>
#include <string_view>

namespace app {

// The program's command line: `trawlix [OPTION]... [FILE | DIR]...`. Arguments that begin with
// "-" are options until "--"; every other argument is a file to open or, when it names a
// folder, the folder to make the current directory (of several, the last); a file:// URI names
// its local file. Relative paths are made full against the current directory. Qt's own options (-style NAME, -platform NAME,
// -display DISPLAY ...) are passed over with their values, for QApplication to take.
class CommandLine {
public:
    enum class Action {
        Start,   // open the window with the request
        Help,    // print Usage() and end
        Version, // print the version and end
        Refuse,  // print Error() on standard error and end with kRefusedStatus
    };
    static constexpr int kRefusedStatus = 2;

    CommandLine(int argc, const char* const* argv);

    Action GetAction() const { return m_action; }
    const StartRequest& Request() const { return m_request; }
    // Why the command line was refused, naming the argument.
    const std::string& Error() const { return m_error; }

    // The text --help prints.
    static const char* Usage();

private:
    // Reads the option at argv[index]; an option that takes a value may take the next
    // argument too, and index moves past it.
    void ReadOption(int argc, const char* const* argv, int& index);
    void AddPath(const std::string& argument);
    void Refuse(std::string error);

    Action m_action = Action::Start;
    StartRequest m_request;
    std::string m_error;
};

} // namespace app
