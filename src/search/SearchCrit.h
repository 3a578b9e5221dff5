#pragma once

#include "platform/EncodingDetector.h"
#include "search/InsideLimits.h"
#include "search/FilterCrit.h"

#include <string>

namespace search {

// The longest search text or specification list, in characters: the options bar's fields and
// their stored histories keep to it. The path list is taken whole, however long.
inline constexpr int kMaxCriteriaLength = 511;

// The criteria of one search, copied by value into each search thread. The options bar keeps
// the texts within kMaxCriteriaLength and never hands over an empty text or specification list.
struct CSearchCrit {
    std::string m_text;  // as typed, case preserved: folding happens at match time
    std::string m_specs; // file specification list, lower case
    std::string m_paths; // directory list, case kept (Linux paths are case-sensitive)
    // Folder names or wildcards, separated by kSkipFolderSeparators, that a deep search does
    // not enter; empty enters every folder.
    std::string m_skipFolders = {};
    bool m_deep = false;
    bool m_matchCase = false;
    bool m_wholeWords = false;
    bool m_regex = false;     // the text is a regular expression, not the program's own syntax
    bool m_multiline = false; // a regular expression's match may run across line ends
    // Members of archives and compressed files, and the text of documents (PDF, office,
    // e-book), are searched as files of their own, within the limits.
    bool m_inArchives = false;
    bool m_inDocuments = false;
    InsideLimits m_insideLimits = {};
    FilterCrit m_filters = {};  // ignore files, hidden names, links, depth, size, date, binary
    // How the encoding of each file is decided (or the one every file is read in).
    platform::EncodingDetector::Rules m_encoding = {};
    int m_index = 0;     // position in the main window's list of searches, 0-based
    int m_runNumber = 1; // searches running when this one started, plus one
};

} // namespace search
