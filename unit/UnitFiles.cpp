/*
 * Finds a unit's files by name, reads them whole and writes them. findUnitFile walks a name part
 * by part through the folders' listings, and findUnitIni calls it with the name that
 * unitFolderName works out. Both writers end in WriteBytes, which puts a file in place through
 * CAtomicFile's Commit. The std::string overloads convert with NativePath and hand over to the
 * path ones.
 */
#include "unit/UnitFiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "image/AtomicFile.h"
#include "image/FileBytes.h"
#include "image/WriteFailure.h"
#include "platform/native/NativeFile.h"
#include "platform/native/NativePath.h"
#include "unit/IniDocument.h"

namespace korvane {

namespace fs = std::filesystem;

std::optional<FoundName> findUnitFile(const fs::path& folder, const std::string& name) {
    FoundName found{folder, true};
    std::size_t at = 0;
    while (at <= name.size()) {
        const auto stop = name.find_first_of("\\/", at);
        const std::string part = name.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        // After the last part `at` goes beyond the name's size, which ends the loop.
        // `..\Infantry\Run.amb` is taken as `..`, `Infantry` and `Run.amb`.
        at = stop == std::string::npos ? name.size() + 1 : stop + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            found.path /= "..";
            continue;
        }
        // The folder's own listing, not exists(): on Windows the file system answers for a name
        // in any letter case, and the game on a case-sensitive one would not.
        std::error_code ec;
        std::optional<fs::path> exact, other;
        for (fs::directory_iterator it(found.path, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = Utf8Path(it->path().filename());
            if (entry == part) {
                exact = it->path();
                break;
            }
            // A match in another letter case is only held in reserve: a listing comes in no set
            // order, so the exact name may still follow.
            if (!other && SameIniName(entry, part)) other = it->path();
        }
        if (exact) {
            found.path /= NativePath(part);
            continue;
        }
        // A folder that cannot be opened for listing ends here too, since it leaves both matches
        // empty.
        if (!other) return std::nullopt;
        found.path = *other;
        found.sameCase = false;
    }
    std::error_code ec;
    // An empty name or `.` never moves away from the folder, and a name may also end at a
    // subfolder; neither is a file.
    if (found.path == folder || !fs::is_regular_file(found.path, ec)) return std::nullopt;
    return found;
}

std::optional<FoundName> findUnitIni(const fs::path& folder) {
    return findUnitFile(folder, unitFolderName(folder) + ".INI");
}

Result<std::vector<std::uint8_t>> readUnitFile(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Failure{"it is a folder, not a file"};
    return ReadFileBytes(Utf8Path(path));
}

namespace {

Status WriteBytes(const fs::path& path, const char* bytes, std::size_t size) {
    CAtomicFile file(Utf8Path(path));
    std::FILE* stream = file.Open();
    if (stream == nullptr) return Failure{"cannot write " + DisplayPath(Utf8Path(path)) + ": " + file.Error()};
    // Cleared so that the reason reported below cannot be one left over from an earlier call.
    errno = 0;
    if (std::fwrite(bytes, 1, size, stream) != size) {
        return Failure{"cannot write " + DisplayPath(Utf8Path(path)) + ": " +
                       WithSystemReason("cannot write the file", errno)};
    }
    // Reached only when every byte was accepted, so a short write is never committed.
    if (!file.Commit()) return Failure{"cannot write " + DisplayPath(Utf8Path(path)) + ": " + file.Error()};
    return Success();
}

}  // namespace

Status writeUnitFile(const fs::path& path, const std::string& bytes) {
    return WriteBytes(path, bytes.data(), bytes.size());
}

Status writeUnitFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    return WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<FoundName> findUnitFile(const std::string& folder, const std::string& name) {
    return findUnitFile(NativePath(folder), name);
}
std::optional<FoundName> findUnitIni(const std::string& folder) { return findUnitIni(NativePath(folder)); }
Result<std::vector<std::uint8_t>> readUnitFile(const std::string& path) { return readUnitFile(NativePath(path)); }
Status writeUnitFile(const std::string& path, const std::string& bytes) {
    return writeUnitFile(NativePath(path), bytes);
}
Status writeUnitFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return writeUnitFile(NativePath(path), bytes);
}
std::string unitFolderName(const std::string& folder) { return unitFolderName(NativePath(folder)); }

std::string unitFolderName(const fs::path& folder) {
    std::error_code ec;
    // Gives `.` a real name and copes with a folder that does not exist yet. Links are followed,
    // so a linked folder answers with its target's name.
    fs::path plain = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (plain.empty()) plain = folder.lexically_normal();
    // A trailing slash leaves the last part empty: `Units/Spearman/` steps back to
    // `Units/Spearman`, whose last part is the name.
    if (!plain.has_filename()) plain = plain.parent_path();
    return Utf8Path(plain.filename());
}

}  // namespace korvane
