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
    // A directory's files have all been tried: a good moment to pass on what was found.
    virtual void DirectoryDone() {}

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
