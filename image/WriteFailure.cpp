#include "image/WriteFailure.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace korvane {

std::string WithSystemReason(const std::string& what, int error) {
    if (error == 0) return what;
    return what + ": " + std::strerror(error);
}

std::string CreationReason(const std::string& path, int error) {
    // "Not a directory", or "File exists" when a folder was to be made: the first part of the
    // path, from the top, that is a file where a folder should be.
    if (error == ENOTDIR || error == EEXIST) {
        namespace fs = std::filesystem;
        fs::path walked;
        for (const fs::path& part : fs::path(path)) {
            walked /= part;
            std::error_code ec;
            const fs::file_status status = fs::status(walked, ec);
            if (ec || !fs::exists(status)) break;
            if (!fs::is_directory(status)) return walked.string() + " is a file, not a folder";
        }
    }
    return std::strerror(error);
}

}  // namespace korvane
