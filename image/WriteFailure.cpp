#include "image/WriteFailure.h"
#include "platform/native/NativePath.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace korvane {

namespace {

// strerror_r comes in two forms: the GNU one hands the text back, the POSIX one fills the buffer.
[[maybe_unused]] const char* TextOf(const char* result, const char*) { return result; }
[[maybe_unused]] const char* TextOf(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }

}  // namespace

std::string SystemReason(int error) {
    char buffer[256] = {};
#ifdef _WIN32
    const char* text = strerror_s(buffer, sizeof buffer, error) == 0 ? buffer : nullptr;
#else
    const char* text = TextOf(strerror_r(error, buffer, sizeof buffer), buffer);
#endif
    if (text == nullptr || *text == '\0') return "Unknown error " + std::to_string(error);
    return text;
}

std::string WithSystemReason(const std::string& what, int error) {
    if (error == 0) return what;
    return what + ": " + SystemReason(error);
}

std::string CreationReason(const std::string& path, int error) {
    // "Not a directory", or "File exists" when a folder was to be made, or on Windows "No such
    // file or directory" (a path through a file is one not found there): the first part of the
    // path, from the top, that is a file where a folder should be.
    if (error == ENOTDIR || error == EEXIST || error == ENOENT) {
        namespace fs = std::filesystem;
        // From the root down: a drive alone ("C:") names that drive's current folder and has
        // no status of its own, so the walk starts at the whole root ("C:\").
        const fs::path whole = NativePath(path);
        fs::path walked = whole.root_path();
        for (const fs::path& part : whole.relative_path()) {
            walked /= part;
            std::error_code ec;
            const fs::file_status status = fs::status(walked, ec);
            if (ec || !fs::exists(status)) break;
            if (!fs::is_directory(status)) return DisplayPath(Utf8Path(walked)) + " is a file, not a folder";
        }
    }
    return SystemReason(error);
}

Status MakeFolders(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(NativePath(folder), ec);
    if (ec) return Failure{CreationReason(folder, ec.value())};
    return Success();
}

}  // namespace korvane
