/*
 * Resolves what the user named to an existing absolute path, and from there to a folder; on
 * failure the output path is left as it was.
 */
#include "converters/ConverterChoices.h"

#include <cerrno>
#include <filesystem>

#include "image/WriteFailure.h"
#include "storyboard/FileNames.h"
#include "platform/native/NativePath.h"

namespace korvane {

namespace fs = std::filesystem;

bool existingChoice(const std::string& chosen, std::string& path, std::string& error) {
    const auto found = FindCaseInsensitive(chosen);
    if (!found) {
        error = "cannot read " + chosen + ": " + SystemReason(ENOENT);
        return false;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(NativePath(*found), ec);
    // Failing to make the path absolute is not an error: the path found is used as it is.
    path = ec ? *found : Utf8Path(absolute);
    return true;
}

bool folderOfChoice(const std::string& chosen, std::string& folder, std::string& error) {
    std::string path;
    if (!existingChoice(chosen, path, error)) return false;
    std::error_code ec;
    // An entry that cannot be examined counts as a file here, because is_directory then returns
    // false.
    folder = fs::is_directory(NativePath(path), ec) ? withTrailingSeparator(path) : folderOfChosenFile(path);
    return true;
}

}  // namespace korvane
