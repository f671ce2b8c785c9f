/*
 * Asks the file system whether two paths reach one file; an error counts as no.
 */
#include "image/FileIdentity.h"

#include <filesystem>

#include "platform/native/NativePath.h"

namespace korvane {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(NativePath(a), NativePath(b), ec) && !ec;
}

}  // namespace korvane
