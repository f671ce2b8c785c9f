#pragma once
// A unit's files: names as its INI gives them found on disk (the game runs on Windows, where
// letter case does not matter and `..\Infantry\Run.amb` reaches into another unit's folder),
// read whole and written safely.
#include <filesystem>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Result.h"

namespace korvane {

struct FoundName {
    std::filesystem::path path;  // as it lies on disk
    bool sameCase = true;        // false: found only in another letter case
};

// `name`, backslashes or slashes between its parts, looked up from `folder`; an exact match is
// preferred to one in another letter case. Nothing when no file answers to it.
std::optional<FoundName> findUnitFile(const std::filesystem::path& folder, const std::string& name);

// The folder's INI: NAME.INI where NAME is the folder's own name, in any letter case.
std::optional<FoundName> findUnitIni(const std::filesystem::path& folder);

// A file of the unit, whole; a failure is the system's reason, without the file's name.
Result<std::vector<std::uint8_t>> readUnitFile(const std::filesystem::path& path);

// Written safely (temporary file, flush, rename); a failure names the file and the system's reason.
Status writeUnitFile(const std::filesystem::path& path, const std::string& bytes);
Status writeUnitFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The unit's name: the folder's own, whatever way the path names it ("Units/Spearman/", ".").
std::string unitFolderName(const std::filesystem::path& folder);

// The same for a UTF-8 path, as the rest of Korvane holds them: a std::string must never become
// a std::filesystem::path by itself (on Windows that reads the ANSI code page).
std::optional<FoundName> findUnitFile(const std::string& folder, const std::string& name);
std::optional<FoundName> findUnitIni(const std::string& folder);
Result<std::vector<std::uint8_t>> readUnitFile(const std::string& path);
Status writeUnitFile(const std::string& path, const std::string& bytes);
Status writeUnitFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string unitFolderName(const std::string& folder);

}  // namespace korvane
