#include "image/StreamWriter.h"

#include <cerrno>

#include "image/ByteStream.h"
#include "image/WriteFailure.h"

namespace korvane {

// errno is cleared before each call, so the reason kept is that call's and nothing older.

bool CStreamWriter::Write(const void* data, std::size_t bytes) {
    errno = 0;
    const std::size_t taken = stream_.Write(data, 1, bytes);
    written_ += taken;
    if (taken == bytes) return true;
    error_ = errno;
    return false;
}

bool CStreamWriter::Flush() {
    errno = 0;
    if (stream_.Flush()) return true;
    error_ = errno;
    return false;
}

std::string CStreamWriter::Failure(const std::string& what) const { return WithSystemReason(what, error_); }

}  // namespace korvane
