#pragma once

#include "search/FoundLines.h"

#include <memory>
#include <string>

namespace search {

struct WalkPiece;

// Where a walk puts what it meets, in the order it meets it: the files found, what could not be
// searched, and the parts of its walk it handed to another thread, each at the place in the
// order where its results belong.
class WalkOutput {
public:
    virtual void Found(const std::string& path, FoundLines& lines) = 0;
    virtual void Problem(const std::string& path, int error) = 0;
    virtual void HandedOver(std::shared_ptr<WalkPiece> piece) = 0;
    // An entry left out, when the walk is asked to say so (WalkRules::reportSkips).
    virtual void Skipped(const std::string& path, std::string reason) = 0;
    // A pause between two short steps (after a file was tried, between the windows of a file):
    // a moment to pass on what has waited long enough.
    virtual void Checkpoint() {}
    // The walk is about to do what may take long (read a directory, find a found file's lines):
    // what it has found so far should not wait for that.
    virtual void BeforeLongStep() {}
    // Whether a file found now would be the next thing the search commits (nothing before it
    // is left to commit): its lines may then go out while they are found.
    virtual bool FoundComesNext() { return false; }

protected:
    ~WalkOutput() = default;
};

// Where a walk may hand part of its work over to another thread.
class WalkPieces {
public:
    // Whether a piece handed over now would be taken up at once.
    virtual bool WantsPiece() const = 0;
    virtual void Post(std::shared_ptr<WalkPiece> piece) = 0;

protected:
    ~WalkPieces() = default;
};

} // namespace search
