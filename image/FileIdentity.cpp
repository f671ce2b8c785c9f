#include "image/FileIdentity.h"

#include <filesystem>

namespace korvane {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace korvane
