#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace ui {

// Starts the program `words[0]` with the other words as its arguments, without a shell, and
// does not wait for it (it outlives Trawlix). The words are file-name bytes. A program named
// without a slash is looked for on PATH. False, with the reason in `failure`, when there is no
// word, no such program, or the system refused to start it.
bool StartProgram(const std::vector<std::string>& words, QString& failure);

// StartProgram; a failure is said in a message box over `parent`: "Cannot start `what`
// "program": reason", followed by `hint` when it is not empty.
bool StartProgramOrSay(QWidget* parent, const QString& what, const std::vector<std::string>& words,
    const QString& hint = {});

} // namespace ui
