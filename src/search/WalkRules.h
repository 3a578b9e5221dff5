#pragma once

#include "search/FoundLines.h"
#include "search/InsideLimits.h"
#include "search/WalkFit.h"

#include <functional>
#include <string>
#include <vector>

namespace search {

class SearchProgress;
class Matcher;
class WalkFilter;

// What every part of one search's walk goes by, whichever thread walks it: the search's
// lists and criteria, made once when the search starts and left alone until it ends.
// A file of the walk: its full path, and its name in the folder the walk has open.
struct WalkFile {
    const std::string& path;
    int directoryFd;
    const char* name;
};

struct WalkRules {
    using LineFinder = std::function<void(const std::string& path, FoundLines& lines)>;
    using FileDecider = std::function<void(const WalkFile& file, FoundLines& lines)>;

    std::vector<std::string> specPatterns; // the file specifications, "*" before a leading period
    std::vector<std::string> skipPatterns; // the folders to skip
    bool deep = false;
    bool listAll = false; // every file found, none read
    const Matcher& matcher;
    // Finds the lines of a found file on the thread that found it; may be empty.
    const LineFinder& lineFinder;
    SearchProgress& progress;
    // How the walk fits the descriptors free (WalkFit): the folders a thread keeps open on its
    // way down and the most folders lent at once.
    std::size_t depthKeptOpen = WalkFit::kDepthKeptOpenInPieces;
    int mostLent = DirectoryLoan::kMostLent;
    // Whether archives and compressed files, and documents, are looked inside (ContainerScan),
    // and how far.
    bool archives = false;
    bool documents = false;
    InsideLimits insideLimits = {};
    // What else the walk leaves out (null: what it always has); with reportSkips each entry
    // left out reaches the output with its reason.
    const WalkFilter* filter = nullptr;
    bool reportSkips = false;
    // Finds a file's lines in place of its test where it can (CSearchThd::SetFileDecider);
    // null: none.
    const FileDecider* fileDecider = nullptr;
    // Takes a file's lines while they are found, when the file comes next (FoundLines::passOn);
    // null: the lines go with their file.
    const LineFinder* earlyLines = nullptr;
};

} // namespace search
