#pragma once

#include <cstddef>

namespace search {

// Bytes that can only be read once, from the front: an archive's member as it is decompressed,
// a document's text as it is decoded. A read gives as many bytes as are at hand, at most
// length; 0 at the end, and for a stream that failed (its Error says why).
class ByteStream {
public:
    virtual std::size_t Read(char* target, std::size_t length) = 0;
    // 0 while the bytes read are all there is; a search error code (SearchProblem.h) once the
    // stream broke off.
    virtual int Error() const = 0;

protected:
    ~ByteStream() = default;
};

} // namespace search
