/*
 * Finds one user's trash folders and deletes what they hold. UserTrashFolders looks under the data
 * home and at the top of each mount point, and EmptyTrashFolders then clears the folders it
 * listed, going down through RemoveEntry. The search takes its settings from a TrashEnvironment,
 * which OfProcess fills from the running process. A failed deletion turns the final result false,
 * but the remaining entries and folders are still tried.
 */
#include "platform/Trash.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace fs = std::filesystem;
namespace {

// An unset variable becomes an empty string, so the callers treat unset and empty alike.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The mount table writes blanks and other special characters as a backslash and three octal
// digits: "/media/My\040Disk" gives "/media/My Disk", since octal 40 is 32, a space. A backslash
// without three octal digits after it is kept as it stands.
std::string DecodeMountField(const std::string& field) {
    std::string result;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            field.substr(i + 1, 3).find_first_not_of("01234567") == std::string::npos) {
            result += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

// A folder the user owns and that is not a link (lstat, so a link is never followed).
bool IsOwnRealFolder(const std::string& path, uid_t uid) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
}

// The shared $topdir/.Trash must be a real folder with the sticky bit, or it is not used.
bool IsSharedTrash(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
}

// The mount point "/" already ends in a slash, so it gives "/.Trash" and not "//.Trash".
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Removes an entry and all it holds without following links. Folders trashed without
// write permission are opened up first, as the user could do by hand.
bool RemoveEntry(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error) return false;
    bool complete = true;
    if (fs::is_directory(status)) {
        // A failure here does not count by itself: the iterator below resets the error, and
        // listing and removing decide the result.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
        // The names are gathered before anything is deleted, because what an iterator shows of a
        // folder that changes meanwhile is unspecified.
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            entries.push_back(it->path());
        if (error) complete = false;
        // RemoveEntry stands before && so that it runs even after an earlier entry failed.
        for (const fs::path& entry : entries) complete = RemoveEntry(entry) && complete;
    }
    // Removes a link itself, not its target; a folder that still holds something makes this fail.
    fs::remove(path, error);
    return complete && !error;
}

// Deletes the contents but keeps the folder itself.
bool EmptyFolder(const std::string& folder) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::exists(status)) return true;  // nothing trashed there yet
    if (!fs::is_directory(status)) return false;    // a link or a file: never followed
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    bool complete = !error;
    for (const fs::path& entry : entries) complete = RemoveEntry(entry) && complete;
    return complete;
}

}  // namespace

TrashEnvironment TrashEnvironment::OfProcess() {
    return TrashEnvironment{EnvironmentValue("XDG_DATA_HOME"), EnvironmentValue("HOME"), "/proc/self/mounts",
                            ::getuid()};
}

// A table that cannot be opened gives no mount points, which leaves only the home trash to be
// found.
std::vector<std::string> MountPoints(const std::string& mountTable) {
    std::vector<std::string> points;
    std::ifstream table(mountTable);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, point;
        if (fields >> device >> point) points.push_back(DecodeMountField(point));
    }
    return points;
}

std::vector<std::string> UserTrashFolders(const TrashEnvironment& environment) {
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        std::error_code error;
        // Compares the folders themselves, not their spelling, so one reached through two mount
        // points is listed once. When the comparison fails, the folder is added.
        for (const std::string& known : folders)
            if (fs::equivalent(known, folder, error)) return;
        folders.push_back(folder);
    };

    std::string dataHome = environment.dataHome;
    // A relative data home is ignored like an empty one: with home "/home/u" the result is
    // "/home/u/.local/share". Without a home either, the home trash is skipped.
    if (dataHome.empty() || dataHome.front() != '/')
        dataHome = environment.home.empty() ? std::string() : Join(environment.home, ".local/share");
    if (!dataHome.empty()) {
        const std::string homeTrash = Join(dataHome, "Trash");
        std::error_code error;
        if (fs::is_directory(homeTrash, error)) add(homeTrash);
    }

    const std::string uid = std::to_string(environment.uid);
    for (const std::string& top : MountPoints(environment.mountTable)) {
        const std::string shared = Join(top, ".Trash");
        if (IsSharedTrash(shared) && IsOwnRealFolder(Join(shared, uid), environment.uid)) add(Join(shared, uid));
        // For uid 1000 the two candidates at the mount point "/mnt" are "/mnt/.Trash/1000" and
        // "/mnt/.Trash-1000"; both are listed when both qualify.
        const std::string own = Join(top, ".Trash-" + uid);
        if (IsOwnRealFolder(own, environment.uid)) add(own);
    }
    return folders;
}

bool EmptyTrashFolders(const std::vector<std::string>& folders) {
    bool complete = true;
    for (const std::string& folder : folders) {
        complete = EmptyFolder(Join(folder, "files")) && complete;
        complete = EmptyFolder(Join(folder, "info")) && complete;
        // The size cache describes folders that are gone now.
        std::error_code error;
        const std::string cache = Join(folder, "directorysizes");
        // A missing cache is no failure; the link status is used so that even a dangling link is
        // found and removed.
        if (fs::exists(fs::symlink_status(cache, error))) complete = fs::remove(cache, error) && complete;
    }
    return complete;
}

bool EmptyUserTrash(const TrashEnvironment& environment) { return EmptyTrashFolders(UserTrashFolders(environment)); }

}  // namespace korvane
