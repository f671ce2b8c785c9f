/*
 * Writes a unit folder in two stages: plan, then write. writeUnitFolder checks the request,
 * settles with FlcNames which FLC each action plays, encodes the FLCs and composes the INI in
 * memory, gathering a PlannedFile for each file to come. Only then does it make the folder and
 * write the plan in order, remembering what each file held so that takeBack can undo the work.
 * Failures found while planning therefore leave the disk untouched.
 */
#include "platform/native/NativePath.h"
#include "unit/UnitFolderWrite.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>

#include "image/WriteFailure.h"
#include "unit/UnitActions.h"
#include "unit/UnitFolder.h"
#include "unit/UnitFiles.h"
#include "unit/UnitIni.h"

namespace korvane {

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// One file of the plan, its bytes complete before any writing starts; `path` is UTF-8.
struct PlannedFile {
    std::string path;
    Bytes bytes;
};

std::optional<Bytes> ReadBytes(const std::string& path) {
    auto bytes = readUnitFile(path);
    if (!bytes) return std::nullopt;
    return std::move(bytes.value());
}

std::string FlcNameOf(const UnitFolderWrite& write, const UnitActionWrite& action) {
    return action.flcName.empty() ? unitActionFileName(write.name, action.action) : action.flcName;
}

// `at` throws for a position outside kUnitActions, so an action number must be valid before it
// gets here.
const char* KeyOf(std::size_t action) { return kUnitActions.at(action).key; }

// The FLC each action plays, following shared ones to the action that has the file; the folder's
// INI answers for an action the write does not give.
Result<std::vector<std::string>> FlcNames(const UnitFolderWrite& write, const IniDocument* ini) {
    std::vector<std::string> names(write.actions.size());
    for (std::size_t i = 0; i < write.actions.size(); ++i) {
        // Positions passed while following this one action; a fresh set each time, since several
        // actions may rightly lead to the same file.
        std::set<std::size_t> visited;
        std::size_t at = i;
        while (true) {
            const UnitActionWrite& action = write.actions[at];
            if (!action.sameAs) {
                names[i] = FlcNameOf(write, action);
                break;
            }
            // Coming back to a position means no file lies at the end: with RUN sharing WALK's FLC
            // and WALK sharing RUN's, the third step meets RUN again. An action that shares with
            // itself is caught on the second.
            if (!visited.insert(at).second) {
                return Failure{std::string("the actions ") + KeyOf(write.actions[i].action) +
                               " and the ones it shares an FLC with go round in a circle"};
            }
            const std::size_t wanted = *action.sameAs;
            // `sameAs` is a position in kUnitActions, not in write.actions, so the entry has to be
            // searched for. The caller has already refused an action given twice, so at most one
            // matches.
            std::optional<std::size_t> next;
            for (std::size_t j = 0; j < write.actions.size(); ++j)
                if (write.actions[j].action == wanted) next = j;
            if (next) {
                at = *next;
                continue;
            }
            // The action shared with is not part of this write, so only an INI already loaded can
            // name its FLC. A New or Replace write without iniText has none, and such a share
            // fails.
            const std::string existing = ini ? ini->Value(unit_ini::kAnimations, KeyOf(wanted)).value_or("") : "";
            if (existing.empty()) {
                return Failure{std::string(KeyOf(action.action)) + " is to play the FLC of " + KeyOf(wanted) +
                               ", which has none"};
            }
            names[i] = existing;
            break;
        }
    }
    return names;
}

}  // namespace

std::string unitFolderPath(const std::string& parent, const std::string& name) {
    return Utf8Path(NativePath(parent) / NativePath(name));
}

// Looks for the INI first, then the actions' own FLCs, then the other files, and returns the first
// that exists. Nothing is changed on disk.
std::string unitFileInTheWay(const UnitFolderWrite& write) {
    const fs::path folder = NativePath(unitFolderPath(write.parent, write.name));
    std::error_code ec;
    if (auto ini = findUnitIni(folder)) return Utf8Path(ini->path);
    for (const UnitActionWrite& action : write.actions) {
        // A sharing action writes no file of its own, so it cannot collide with one.
        if (action.sameAs) continue;
        const fs::path path = folder / NativePath(FlcNameOf(write, action));
        if (fs::exists(path, ec)) return Utf8Path(path);
    }
    for (const auto& file : write.otherFiles)
        if (fs::exists(folder / NativePath(file.first), ec)) return Utf8Path(folder / NativePath(file.first));
    return {};
}

Result<UnitFolderWritten> writeUnitFolder(const UnitFolderWrite& write) {
    if (const std::string problem = checkUnitName(write.name); !problem.empty()) return Failure{problem};
    const fs::path folder = NativePath(unitFolderPath(write.parent, write.name));
    UnitFolderWritten written;
    written.folder = Utf8Path(folder);

    // Must come before FlcNames and the INI changes, which both take an action to have a single
    // entry.
    std::set<std::size_t> given;
    for (const UnitActionWrite& action : write.actions) {
        if (!given.insert(action.action).second) {
            return Failure{std::string("the action ") + KeyOf(action.action) + " is given twice"};
        }
    }
    if (write.mode == UnitWriteMode::New) {
        if (const std::string inTheWay = unitFileInTheWay(write); !inTheWay.empty()) {
            return Failure{inTheWay + " already exists; nothing was written"};
        }
    }

    // The INI this write starts from: a file's own lines are kept where one is given or updated.
    std::optional<IniDocument> ini;
    fs::path iniPath = folder / NativePath(write.name + ".INI");
    // Text handed in wins over the folder's INI, whatever the mode. Without it, New and Replace
    // leave `ini` empty, and the INI is composed afresh further down.
    if (write.iniText) {
        ini = IniDocument::Parse(*write.iniText);
    } else if (write.mode == UnitWriteMode::Update) {
        const auto found = findUnitIni(folder);
        if (!found) return Failure{"no unit to update: " + DisplayPath(Utf8Path(iniPath)) + " is not there"};
        // The INI may lie there in another letter case; writing back to the path found updates
        // that file instead of adding a second one beside it.
        iniPath = found->path;
        const auto text = ReadBytes(Utf8Path(iniPath));
        if (!text) return Failure{"cannot read " + DisplayPath(Utf8Path(iniPath))};
        ini = IniDocument::Parse(std::string(text->begin(), text->end()));
    }
    written.ini = Utf8Path(iniPath);

    // Needs `ini` loaded already, as a shared FLC may be named only there.
    const auto names = FlcNames(write, ini ? &*ini : nullptr);
    if (!names) return Failure{names.error()};
    written.flcNames = names.value();

    std::vector<PlannedFile> files;
    // Names already claimed in this folder; the other files are checked against the same set
    // below.
    std::set<std::string> named;
    for (std::size_t i = 0; i < write.actions.size(); ++i) {
        const UnitActionWrite& action = write.actions[i];
        if (action.sameAs) continue;
        const std::string path = Utf8Path(folder / NativePath(written.flcNames[i]));
        // Without this the second FLC would overwrite the first and both actions would play it.
        // Actions that share on purpose have been skipped above.
        if (!named.insert(written.flcNames[i]).second) {
            return Failure{std::string("two actions would write ") + path + "; " + KeyOf(action.action) +
                           " can share the other's FLC instead"};
        }
        // An animation to encode goes before ready bytes when both are given; an action with
        // neither is refused.
        if (action.animation) {
            auto bytes = EncodeFlc(*action.animation);
            if (!bytes)
                return Failure{std::string("cannot make the FLC of ") + KeyOf(action.action) + ": " + bytes.error()};
            files.push_back({path, std::move(bytes.value())});
        } else if (action.flcBytes) {
            files.push_back({path, *action.flcBytes});
        } else {
            return Failure{std::string("the action ") + KeyOf(action.action) + " is given nothing to play"};
        }
        written.flcs.push_back(path);
    }

    std::string iniText;
    if (ini) {
        // Speeds and sounds left unset stay unset here, so applyUnitIniChanges leaves their lines
        // alone. The FLC name is passed for each action given, shared ones included.
        UnitIniChanges changes{write.normalSpeed, write.fastSpeed, {}};
        for (std::size_t i = 0; i < write.actions.size(); ++i)
            changes.actions.push_back({write.actions[i].action, written.flcNames[i], write.actions[i].sound});
        applyUnitIniChanges(*ini, changes);
        iniText = ini->Text();
    } else {
        NewUnitIni fresh;
        fresh.normalSpeed = write.normalSpeed.value_or(kUnitIniSpeed);
        // With only a normal speed of 150 given, both speeds become 150; with neither given, both
        // take kUnitIniSpeed.
        fresh.fastSpeed = write.fastSpeed.value_or(fresh.normalSpeed);
        for (std::size_t i = 0; i < write.actions.size(); ++i) {
            fresh.flcNames[write.actions[i].action] = written.flcNames[i];
            fresh.sounds[write.actions[i].action] = write.actions[i].sound.value_or("");
        }
        iniText = unitIniText(fresh);
    }
    for (const auto& [name, bytes] : write.otherFiles) {
        // A separator would lead out of the unit's folder, and a name already claimed would
        // replace a file of this same write.
        if (!named.insert(name).second || name.find_first_of("/\\") != std::string::npos) {
            return Failure{"the file " + name + " cannot go into " + DisplayPath(Utf8Path(folder)) +
                           " beside the unit's others"};
        }
        files.push_back({Utf8Path(folder / NativePath(name)), bytes});
    }
    // Last in the plan, so that the FLCs are in place before the INI that names them changes.
    files.push_back({Utf8Path(iniPath), Bytes(iniText.begin(), iniText.end())});

    std::error_code ec;
    // Remembered before the folder is made, since takeBack may remove only a folder that this call
    // created.
    const bool existed = fs::exists(folder, ec);
    if (!existed) {
        if (Status made = MakeFolders(Utf8Path(folder)); !made) {
            return Failure{"cannot write " + DisplayPath(Utf8Path(folder)) + ": " + made.error()};
        }
    }
    // What each file held before, so that a failure part way leaves the folder as it was.
    std::vector<std::pair<std::string, std::optional<Bytes>>> before;
    // Goes backwards, so that if a path was written twice its oldest content is the last put back.
    // A file that was not there before is removed instead of rewritten.
    auto takeBack = [&](const std::string& reason) -> Result<UnitFolderWritten> {
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
            if (it->second) {
                (void)writeUnitFile(it->first, *it->second);
            } else {
                fs::remove(NativePath(it->first), ec);
            }
        }
        // fs::remove takes away a directory only when it is empty, so anything else that has
        // appeared in it stays.
        if (!existed) fs::remove(folder, ec);
        return Failure{reason};
    };
    for (const PlannedFile& file : files) {
        std::optional<Bytes> old;
        if (fs::is_regular_file(NativePath(file.path), ec)) {
            // The old bytes must be in hand before the write replaces them; a file that cannot be
            // read could not be put back, so the whole write stops.
            old = ReadBytes(file.path);
            if (!old) return takeBack("cannot read " + file.path + " to keep it safe; nothing was written");
        }
        if (Status status = writeUnitFile(file.path, file.bytes); !status) return takeBack(status.error());
        // Recorded only after the write succeeded. A failed one needs no undoing, as writeUnitFile
        // works on a temporary file until the final rename.
        before.emplace_back(file.path, std::move(old));
    }
    return written;
}

}  // namespace korvane
