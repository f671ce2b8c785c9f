#include "unit/UnitFolder.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace korvane {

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

}  // namespace korvane
