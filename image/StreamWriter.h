#pragma once
// How every encoder puts its bytes into a stream: each write takes all its bytes or fails,
// and a failure keeps the system's reason, so that a full disk is reported as one
// ("cannot write TGA data: No space left on device") and not as a write that went wrong.
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

class CByteStream;

class CStreamWriter {
public:
    explicit CStreamWriter(CByteStream& stream) : stream_(stream) {}

    // False when the stream took fewer than `bytes` bytes.
    bool Write(const void* data, std::size_t bytes);
    // Encoders end with it: a buffered stream may refuse the last bytes only here.
    bool Flush();

    // Bytes the stream has taken so far.
    std::uint64_t Written() const { return written_; }
    // `what` followed by the reason of the last failed call, when the system gave one.
    std::string Failure(const std::string& what) const;

private:
    CByteStream& stream_;
    std::uint64_t written_ = 0;
    int error_ = 0;
};

}  // namespace korvane
