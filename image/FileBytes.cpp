/*
 * Reads a file to its end through one owned stdio handle, in chunks of 64 KiB.
 */
#include "image/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "image/WriteFailure.h"
#include "platform/native/NativeFile.h"

namespace korvane {

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenPath(path, "rb"), &std::fclose);
    if (!file) return Failure{SystemReason(errno)};
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread gives 0 both at the end and on an error; EIO stands in when errno stayed 0.
    if (std::ferror(file.get())) return Failure{SystemReason(errno ? errno : EIO)};
    return bytes;
}

}  // namespace korvane
