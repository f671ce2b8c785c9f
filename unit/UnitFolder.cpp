#include "unit/UnitFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "image/AtomicFile.h"
#include "image/WriteFailure.h"
#include "unit/UnitActions.h"
#include "unit/UnitIni.h"
#include "platform/native/NativePath.h"

namespace korvane {

namespace {

namespace fs = std::filesystem;

Status WriteText(const std::string& path, const std::string& text) {
    CAtomicFile file(path);
    std::FILE* stream = file.Open();
    if (stream == nullptr) return Failure{"cannot write " + DisplayPath(path) + ": " + file.Error()};
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        return Failure{"cannot write " + DisplayPath(path) + ": " + WithSystemReason("cannot write the INI", errno)};
    }
    if (!file.Commit()) return Failure{"cannot write " + DisplayPath(path) + ": " + file.Error()};
    return Success();
}

}  // namespace

std::string checkUnitName(const std::string& name) {
    if (name.empty()) return "a unit needs a name";
    if (name == "." || name == "..") return "'" + name + "' cannot name a unit folder";
    if (name.find_first_of("/\\") != std::string::npos) return "the unit name '" + name + "' holds a folder separator";
    // The game runs on Windows, whose file names cannot hold these, nor end in a dot or a space,
    // nor be a device's name: a unit folder named so could never be copied there.
    constexpr char kNotOnWindows[] = ":*?\"<>|";
    if (const auto at = name.find_first_of(kNotOnWindows); at != std::string::npos) {
        return "the unit name '" + name + "' holds '" + name[at] +
               "', which Windows file names cannot hold (nor any of : * ? \" < > |)";
    }
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; })) {
        return "the unit name '" + name + "' holds a control character, which Windows file names cannot hold";
    }
    if (name.back() == '.' || name.back() == ' ') {
        return "the unit name '" + name + "' ends in " + (name.back() == '.' ? "a dot" : "a space") +
               ", which Windows drops from file names";
    }
    std::string device = name.substr(0, name.find('.'));
    std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::toupper(c); });
    static const char* const kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                           "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                           "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (std::find(std::begin(kDevices), std::end(kDevices), device) != std::end(kDevices)) {
        return "the unit name '" + name + "' is a device's name on Windows, which no file may take";
    }
    return {};
}

std::vector<std::string> unitFolderFiles(const std::string& parent, const std::string& name,
                                         const std::vector<UnitFolderAction>& actions) {
    const fs::path folder = NativePath(parent) / NativePath(name);
    std::vector<std::string> files{Utf8Path(folder / NativePath(name + ".INI"))};
    for (const UnitFolderAction& action : actions) {
        files.push_back(Utf8Path(folder / NativePath(unitActionFileName(name, action.action))));
    }
    return files;
}

std::string unitFolderRefusal(const std::string& parent, const std::string& name,
                              const std::vector<UnitFolderAction>& actions, bool replace) {
    if (replace) return {};
    for (const std::string& file : unitFolderFiles(parent, name, actions)) {
        std::error_code ec;
        if (fs::exists(NativePath(file), ec)) return DisplayPath(file) + " already exists; nothing was written";
    }
    return {};
}

Status writeUnitFolder(const std::string& parent, const std::string& name,
                       const std::vector<UnitFolderAction>& actions) {
    if (const std::string problem = checkUnitName(name); !problem.empty()) return Failure{problem};
    const fs::path folder = NativePath(parent) / NativePath(name);
    std::error_code ec;
    const bool existed = fs::exists(folder, ec);
    if (Status made = MakeFolders(Utf8Path(folder)); !made) {
        return Failure{"cannot write " + DisplayPath(Utf8Path(folder)) + ": " + made.error()};
    }

    const std::vector<std::string> files = unitFolderFiles(parent, name, actions);
    std::vector<std::string> made;
    auto takeBack = [&](Status failure) {
        for (const std::string& file : made) fs::remove(NativePath(file), ec);
        if (!existed) fs::remove(folder, ec);
        return failure;
    };
    std::array<std::string, kUnitActions.size()> flcNames;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string& path = files[i + 1];
        const bool fresh = !fs::exists(NativePath(path), ec);
        if (Status written = WriteFlcFile(path, actions[i].animation); !written) {
            return takeBack(Failure{"cannot write " + DisplayPath(path) + ": " + written.error()});
        }
        if (fresh) made.push_back(path);
        flcNames.at(actions[i].action) = unitActionFileName(name, actions[i].action);
    }
    if (Status written = WriteText(files[0], unitIniText(flcNames)); !written) return takeBack(written);
    return Success();
}

}  // namespace korvane
