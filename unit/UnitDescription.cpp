/*
 * Takes a unit folder apart into storyboards, a copy of its INI and a text description, and works
 * out from that description how the folder is put together again. Plan reads the INI and decides
 * which action owns which FLC; takeUnitApart then decodes the FLCs, writes the files and fills in
 * speeds, placements and prints. On the way back readUnitDescription turns the text into a
 * UnitDescription, and unitRemake compares prints to choose between reusing an FLC's bytes and
 * listing the action to be made again. Both ways take their prints with filePrint, so a change to
 * it makes the prints in older descriptions stop matching.
 */
#include "platform/native/NativePath.h"
#include "unit/UnitDescription.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "image/DibImage.h"
#include "image/WriteFailure.h"
#include "unit/IniDocument.h"
#include "unit/ReferencePalette.h"
#include "unit/UnitActions.h"
#include "unit/UnitFiles.h"
#include "unit/UnitIni.h"
#include "unit/UnitToStoryboard.h"

namespace korvane {

namespace {

namespace fs = std::filesystem;

// Section for the unit itself. Any other section is read as an action key, so readUnitDescription
// has to skip this one by name.
constexpr const char* kUnit = "Unit";

// The form that readUnitDescription splits again at the lower-case x: 120 and 90 give 120x90.
std::string Size(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// What is known before any FLC is opened. The description is still incomplete here: action speeds,
// placements and prints keep their defaults until takeUnitApart has decoded the files.
struct Apart {
    UnitDescription description;
    fs::path iniPath;
    std::string iniText;
    std::map<std::string, fs::path> flcOf;  // storyboard name -> the FLC on disk
};

// Works out the whole split without writing anything, so unitApartFiles can list the files and
// takeUnitApart can refuse before it touches the work folder. `work` is used only to word a
// failure.
Result<Apart> Plan(const std::string& folder, const std::string& work) {
    Apart apart;
    const auto ini = findUnitIni(folder);
    if (!ini) {
        return Failure{"no unit in " + folder + ": it holds no " + unitFolderName(folder) + ".INI"};
    }
    apart.iniPath = ini->path;
    const auto bytes = readUnitFile(ini->path);
    if (!bytes) return Failure{"cannot read " + DisplayPath(Utf8Path(ini->path)) + ": " + bytes.error()};
    // Kept as read and not rebuilt from the parsed document, so the copy in the work folder also
    // carries lines this code does not look at.
    apart.iniText.assign(bytes->begin(), bytes->end());
    const IniDocument document = IniDocument::Parse(apart.iniText);

    UnitDescription& description = apart.description;
    description.name = Utf8Path(ini->path.stem());
    fs::path where = fs::absolute(NativePath(folder)).lexically_normal();
    // A trailing separator survives normalizing and leaves the filename empty:
    // /game/Units/Spearman/ becomes /game/Units/Spearman through its parent path.
    if (!where.has_filename()) where = where.parent_path();
    description.folder = Utf8Path(where);
    description.ini = Utf8Path(ini->path.filename());
    description.normalSpeed = unitIniSpeed(document, unit_ini::kNormalSpeed);
    description.fastSpeed = unitIniSpeed(document, unit_ini::kFastSpeed);

    // The first action to name an FLC owns it. If actions 2 and 5 name the same file, 2 gets the
    // storyboard and 5 gets sameAs = 2, so in a planned description an owner comes before those
    // that share with it.
    std::map<fs::path, std::size_t> owners;  // FLC on disk -> the action that owns it
    for (std::size_t i = 0; i < kUnitActions.size(); ++i) {
        const std::string flc = document.Value(unit_ini::kAnimations, kUnitActions[i].key).value_or("");
        // An action with no entry, or an empty one, is left out of the description. That is a
        // failure only when no action remains at the end.
        if (flc.empty()) continue;
        const auto found = findUnitFile(folder, flc);
        if (!found) {
            return Failure{DisplayPath(Utf8Path(ini->path)) + " names " + flc + " for " + kUnitActions[i].key +
                           ", which is not there"};
        }
        DescribedAction action;
        action.action = i;
        action.flc = flc;
        action.sound = document.Value(unit_ini::kSounds, kUnitActions[i].key).value_or("");
        // Two spellings of one file, say through a link or a detour by .., must meet in `owners`;
        // otherwise the same FLC would be taken apart twice.
        const fs::path canonical = fs::weakly_canonical(found->path);
        if (const auto owner = owners.find(canonical); owner != owners.end()) {
            action.sameAs = owner->second;
        } else {
            owners.emplace(canonical, i);
            action.storyboard = Utf8Path(found->path.stem()) + ".bmp";
            // Absolute, so that unitRemake still finds the FLC when it runs from another current
            // directory.
            action.original = Utf8Path(fs::absolute(found->path).lexically_normal());
            // Different FLCs can share a stem: A/Run.flc and B/Run.flc would both become Run.bmp,
            // and the second would overwrite the first. The loop compares with SameIniName because
            // the map's own lookup only catches names equal to the letter.
            for (const auto& [name, path] : apart.flcOf) {
                if (SameIniName(name, action.storyboard)) {
                    return Failure{"two FLCs of " + folder + " would give the storyboard " +
                                   Utf8Path(NativePath(work) / NativePath(action.storyboard))};
                }
            }
            apart.flcOf.emplace(action.storyboard, found->path);
        }
        description.actions.push_back(std::move(action));
    }
    if (description.actions.empty())
        return Failure{DisplayPath(Utf8Path(ini->path)) + " names no FLC: there is nothing to take apart"};
    return apart;
}

}  // namespace

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. It
// tells edited files from unedited ones and is no cryptographic digest.
std::string filePrint(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    // Sixteen digits and the terminating zero. The padding in the format keeps leading zeros, so
    // prints can be compared as plain strings.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Writes the keys that readUnitDescription looks up by the same literal names, so a key renamed
// here has to be renamed there too.
std::string unitDescriptionText(const UnitDescription& description) {
    std::string text =
        "; A unit taken apart by Korvane: korvane-cli unit --from this file puts it together again.\n"
        "; The storyboards beside it may be edited; so may the sounds and speeds here.\n";
    IniDocument document = IniDocument::Parse(text);
    document.Set(kUnit, "Name", description.name);
    document.Set(kUnit, "Folder", description.folder);
    document.Set(kUnit, "INI", description.ini);
    // A speed the INI did not give gets no line, and so reads back as absent and not as 0.
    if (description.normalSpeed) document.Set(kUnit, unit_ini::kNormalSpeed, std::to_string(*description.normalSpeed));
    if (description.fastSpeed) document.Set(kUnit, unit_ini::kFastSpeed, std::to_string(*description.fastSpeed));
    for (const DescribedAction& action : description.actions) {
        const char* key = kUnitActions.at(action.action).key;
        document.Set(key, "FLC", action.flc);
        // A shared action has no storyboard, speed or placement of its own, so only its FLC name,
        // owner and sound are written. The owner is stored by key, not by position.
        if (action.sameAs) {
            document.Set(key, "Same As", kUnitActions.at(*action.sameAs).key);
            document.Set(key, "Sound", action.sound);
            continue;
        }
        const FlcUnitRecord& placement = action.placement;
        document.Set(key, "Storyboard", action.storyboard);
        document.Set(key, "Palette", action.palette);
        document.Set(key, "Sound", action.sound);
        document.Set(key, "Speed", std::to_string(action.speedMs));
        document.Set(key, "Directions", std::to_string(placement.directions));
        document.Set(key, "Frames", std::to_string(placement.framesPerDirection));
        document.Set(key, "Canvas", Size(placement.canvasWidth, placement.canvasHeight));
        document.Set(key, "Animation Time", std::to_string(placement.animationTime));
        document.Set(key, "Direction Mask", std::to_string(placement.directionMask));
        // unitRemake compares both prints with the files it finds; if either no longer matches,
        // the storyboard is made into an FLC again.
        document.Set(key, "Storyboard Print", action.storyboardPrint);
        document.Set(key, "FLC Print", action.flcPrint);
        document.Set(key, "Original", action.original);
    }
    return document.Text();
}

// Stops at the first fault. The unit needs a Name, and an action that is not shared needs
// Storyboard and Speed; other missing keys leave an empty string or the member's default.
Result<UnitDescription> readUnitDescription(std::string_view text) {
    const IniDocument document = IniDocument::Parse(text);
    UnitDescription description;
    // Gives the prefix for a failure, counting from 1 where IniEntry counts from 0. It is empty
    // when the section has no such key.
    auto lineOf = [&](const std::string& section, const char* key) {
        for (const IniEntry& entry : document.Entries(section))
            if (SameIniName(entry.key, key)) return "line " + std::to_string(entry.line + 1) + ": ";
        return std::string();
    };
    // Has three outcomes: a failure, an empty optional for an optional key that is missing or
    // blank, or the number read. Callers must test the Result first and the optional inside it
    // second.
    auto number = [&](const std::string& section, const char* key, std::uint32_t largest,
                      bool required) -> Result<std::optional<std::uint32_t>> {
        const auto value = document.Value(section, key);
        if (!value || (value->empty() && !required)) {
            if (required) return Failure{"[" + section + "] has no " + key};
            return std::optional<std::uint32_t>();
        }
        const auto read = unitIniNumber(*value, largest);
        if (!read) {
            return Failure{lineOf(section, key) + key + "=" + *value + " is no whole number from 0 to " +
                           std::to_string(largest)};
        }
        return std::optional<std::uint32_t>(*read);
    };
    if (!document.HasSection(kUnit)) return Failure{"no [Unit] section: this is no unit description"};
    description.name = document.Value(kUnit, "Name").value_or("");
    if (description.name.empty()) return Failure{"[Unit] names no unit (Name=)"};
    description.folder = document.Value(kUnit, "Folder").value_or("");
    description.ini = document.Value(kUnit, "INI").value_or("");
    // The pairs hold pointers into `description`, so a speed that was read lands there directly
    // and an absent one leaves its optional empty.
    for (const auto& [key, speed] : {std::pair{unit_ini::kNormalSpeed, &description.normalSpeed},
                                     std::pair{unit_ini::kFastSpeed, &description.fastSpeed}}) {
        auto value = number(kUnit, key, 65535, false);
        if (!value) return Failure{value.error()};
        if (value.value()) *speed = static_cast<int>(*value.value());
    }
    for (const std::string& section : document.Sections()) {
        if (SameIniName(section, kUnit)) continue;
        const auto action = findUnitAction(section);
        // An unknown section fails instead of being passed over, so a misspelt key cannot silently
        // drop an action from the unit.
        if (!action) return Failure{"[" + section + "] is no action; the actions are " + unitActionKeyList()};
        DescribedAction described;
        described.action = *action;
        described.flc = document.Value(section, "FLC").value_or("");
        described.sound = document.Value(section, "Sound").value_or("");
        // With a non-empty Same As the section's remaining keys are not read. Whether the named
        // action is described at all is checked after the loop, since its section may come later.
        if (const auto same = document.Value(section, "Same As"); same && !same->empty()) {
            const auto owner = findUnitAction(*same);
            if (!owner) return Failure{lineOf(section, "Same As") + "Same As=" + *same + " names no action"};
            described.sameAs = *owner;
            description.actions.push_back(std::move(described));
            continue;
        }
        described.storyboard = document.Value(section, "Storyboard").value_or("");
        if (described.storyboard.empty()) return Failure{"[" + section + "] names no storyboard (Storyboard=)"};
        described.palette = document.Value(section, "Palette").value_or("");
        FlcUnitRecord& placement = described.placement;
        struct Field {
            const char* key;
            std::uint32_t largest;
            bool required;
            std::function<void(std::uint32_t)> keep;
        };
        // The limits keep the casts to 16 bits from losing anything. The lambdas refer to
        // `described` and `placement`, so the table must be used up before `described` is moved
        // into the list below.
        const std::vector<Field> fields = {
            {"Speed", 65535, true, [&](std::uint32_t v) { described.speedMs = v; }},
            {"Directions", 8, false, [&](std::uint32_t v) { placement.directions = static_cast<std::uint16_t>(v); }},
            {"Frames", 65535, false,
             [&](std::uint32_t v) { placement.framesPerDirection = static_cast<std::uint16_t>(v); }},
            {"Animation Time", 65535, false,
             [&](std::uint32_t v) { placement.animationTime = static_cast<std::uint16_t>(v); }},
            {"Direction Mask", 65535, false,
             [&](std::uint32_t v) { placement.directionMask = static_cast<std::uint16_t>(v); }},
        };
        for (const Field& field : fields) {
            auto value = number(section, field.key, field.largest, field.required);
            if (!value) return Failure{value.error()};
            // Absent optional fields skip this and keep the default that FlcUnitRecord gives them.
            if (value.value()) field.keep(*value.value());
        }
        if (const auto canvas = document.Value(section, "Canvas"); canvas && !canvas->empty()) {
            // For 640x480 the x is at position 3, so the parts are 640 and 480. Without an x both
            // stay empty, and the value fails like one with an unreadable number.
            const auto x = canvas->find('x');
            const auto width = x == std::string::npos ? std::nullopt : unitIniNumber(canvas->substr(0, x), 65535);
            const auto height = x == std::string::npos ? std::nullopt : unitIniNumber(canvas->substr(x + 1), 65535);
            if (!width || !height)
                return Failure{lineOf(section, "Canvas") + "Canvas=" + *canvas + " is no WIDTHxHEIGHT"};
            placement.canvasWidth = static_cast<std::uint16_t>(*width);
            placement.canvasHeight = static_cast<std::uint16_t>(*height);
        }
        described.storyboardPrint = document.Value(section, "Storyboard Print").value_or("");
        described.flcPrint = document.Value(section, "FLC Print").value_or("");
        described.original = document.Value(section, "Original").value_or("");
        description.actions.push_back(std::move(described));
    }
    for (const DescribedAction& action : description.actions) {
        if (!action.sameAs) continue;
        bool owned = false;
        for (const DescribedAction& other : description.actions) owned = owned || (other.action == *action.sameAs);
        if (!owned) {
            return Failure{std::string("[") + kUnitActions[action.action].key + "] plays the FLC of " +
                           kUnitActions[*action.sameAs].key + ", which is not described"};
        }
    }
    return description;
}

// Reads files but writes none. `write.actions`, `storyboards` and `options` grow by one entry per
// described action, shared ones included, so that one position fits all three; `remake` holds such
// positions.
Result<UnitRemake> unitRemake(const UnitDescription& description, const std::string& work, const std::string& parent,
                              UnitWriteMode mode) {
    UnitRemake remake;
    UnitFolderWrite& write = remake.write;
    write.parent = parent;
    write.name = description.name;
    write.mode = mode;
    write.normalSpeed = description.normalSpeed;
    write.fastSpeed = description.fastSpeed;
    if (!description.ini.empty()) {
        const fs::path iniCopy = NativePath(work) / NativePath(description.ini);
        const auto bytes = readUnitFile(iniCopy);
        if (!bytes) return Failure{"cannot read " + DisplayPath(Utf8Path(iniCopy)) + ": " + bytes.error()};
        write.iniText = std::string(bytes->begin(), bytes->end());
    }
    // Sounds that lay beside the INI go with the unit to a folder of its own; those elsewhere
    // (..\Infantry\Run.amb) stay where the INI points.
    const fs::path from = NativePath(description.folder);
    std::error_code ec;
    // A target folder that does not exist yet makes equivalent() return false, with the error
    // going to `ec` instead of being thrown, so it counts as elsewhere. With no source folder
    // recorded, no sounds are copied.
    const bool elsewhere = !from.empty() &&
                           !fs::equivalent(from, NativePath(parent) / NativePath(description.name), ec);
    for (const DescribedAction& described : description.actions) {
        const std::string& sound = described.sound;
        if (!elsewhere || sound.empty() || sound.find_first_of("/\\") != std::string::npos) continue;
        // Several actions may play one sound; its file is added once.
        const bool listed = std::any_of(write.otherFiles.begin(), write.otherFiles.end(),
                                        [&](const auto& file) { return SameIniName(file.first, sound); });
        if (listed) continue;
        // A sound that is not found is left out without a failure, while one that is found but
        // cannot be read stops the remake.
        if (const auto found = findUnitFile(from, sound)) {
            auto bytes = readUnitFile(found->path);
            if (!bytes) return Failure{"cannot read " + DisplayPath(Utf8Path(found->path)) + ": " + bytes.error()};
            write.otherFiles.emplace_back(Utf8Path(found->path.filename()), std::move(bytes.value()));
        }
    }
    for (const DescribedAction& described : description.actions) {
        UnitActionWrite action;
        action.action = described.action;
        action.flcName = described.flc;
        action.sound = described.sound;
        action.sameAs = described.sameAs;
        // Shared actions get an empty path, which keeps the positions in step.
        const fs::path storyboard = described.sameAs ? fs::path() : NativePath(work) / NativePath(described.storyboard);
        remake.storyboards.push_back(Utf8Path(storyboard));
        UnitExportOptions& options = remake.options.emplace_back();
        // Shared actions carry 0 because no speed was read for them; a described Speed=0 ends up
        // at the default in the same way.
        options.speedMs = described.speedMs == 0 ? kDefaultUnitSpeedMs : described.speedMs;
        options.speedGiven = true;
        if (!described.sameAs && !described.palette.empty()) {
            auto reference = readReferencePalette(Utf8Path(NativePath(work) / NativePath(described.palette)));
            if (!reference) return Failure{reference.error()};
            options.reference = std::move(reference.value());
        }
        if (!described.sameAs && !described.original.empty()) {
            // The original only helps here: if it is gone or does not decode, `like` stays unset
            // and the remake goes on.
            if (const auto bytes = readUnitFile(described.original)) {
                if (const auto original = DecodeFlc(bytes->data(), bytes->size())) {
                    options.like = unitOriginalOf(original.value());
                }
            }
        }
        if (!described.sameAs) {
            // The storyboard must be readable even when the FLC's old bytes turn out to be
            // reusable, because its print decides that.
            const auto drawn = readUnitFile(storyboard);
            if (!drawn) return Failure{"cannot read " + DisplayPath(Utf8Path(storyboard)) + ": " + drawn.error()};
            std::optional<std::vector<std::uint8_t>> original;
            // A palette named in the description rules out reuse, since the old FLC's bytes could
            // not reflect it.
            if (filePrint(drawn.value()) == described.storyboardPrint && described.palette.empty() &&
                !described.original.empty()) {
                if (auto bytes = readUnitFile(described.original)) original = std::move(bytes.value());
            }
            // The FLC must also be unchanged and still run at the described speed. If it was taken
            // apart at 80 and Speed now says 100, both prints match but the action is made again.
            // Decoding comes last, after the cheaper print test.
            const bool asItWas = original && filePrint(*original) == described.flcPrint && [&] {
                const auto decoded = DecodeFlc(original->data(), original->size());
                return decoded && decoded->speedMs == described.speedMs;
            }();
            if (asItWas) {
                action.flcBytes = std::move(*original);
            } else {
                // The action is appended just below, so the current size is the position it will
                // get.
                remake.remake.push_back(write.actions.size());
            }
        }
        write.actions.push_back(std::move(action));
    }
    return remake;
}

// Meant for an animation made again without its original at hand. Values are put back only where
// the new animation still agrees with the description; one without a unit record is left alone.
void keepDescribed(FlcAnimation& animation, const DescribedAction& action) {
    if (!animation.unit) return;
    FlcUnitRecord& unit = *animation.unit;
    const FlcUnitRecord& was = action.placement;
    if (unit.directions == was.directions && was.directions == 1) unit.directionMask = was.directionMask;
    // If the FLC had 10 frames, speed 80 and time 900, a remake with 10 frames at 80 gets 900
    // back; with 12 frames it keeps the time it was made with.
    if (unit.framesPerDirection == was.framesPerDirection && animation.speedMs == action.speedMs) {
        unit.animationTime = was.animationTime;
    }
}

// Shared FLCs appear once, because the list follows flcOf, sorted by storyboard name.
// takeUnitApart uses it to look for files in the way, so a file written there must be listed here.
Result<std::vector<std::string>> unitApartFiles(const std::string& folder, const std::string& work) {
    auto apart = Plan(folder, work);
    if (!apart) return Failure{apart.error()};
    std::vector<std::string> files;
    for (const auto& [storyboard, flc] : apart->flcOf)
        files.push_back(Utf8Path(NativePath(work) / NativePath(storyboard)));
    files.push_back(Utf8Path(NativePath(work) / NativePath(apart->description.ini)));
    files.push_back(Utf8Path(NativePath(work) / NativePath(kUnitDescriptionName)));
    return files;
}

Result<UnitTakenApart> takeUnitApart(const std::string& folder, const std::string& work, bool replace) {
    auto planned = Plan(folder, work);
    if (!planned) return Failure{planned.error()};
    Apart& apart = planned.value();
    std::error_code ec;
    // Every target is checked before the first write, so one existing file leaves the work folder
    // as it was.
    if (!replace) {
        const auto files = unitApartFiles(folder, work);
        for (const std::string& file : files.value()) {
            if (fs::exists(NativePath(file), ec))
                return Failure{DisplayPath(file) + " already exists; nothing was written"};
        }
    }
    if (Status made = MakeFolders(work); !made) return Failure{"cannot write " + work + ": " + made.error()};

    std::vector<std::string> warnings;
    // Storyboards are written one by one, so a failure on the third FLC leaves the first two in
    // the work folder.
    for (DescribedAction& action : apart.description.actions) {
        if (action.sameAs) continue;
        const fs::path& flcPath = apart.flcOf.at(action.storyboard);
        const auto bytes = readUnitFile(flcPath);
        if (!bytes) return Failure{"cannot read " + DisplayPath(Utf8Path(flcPath)) + ": " + bytes.error()};
        const auto animation = DecodeFlc(bytes->data(), bytes->size());
        if (!animation) return Failure{"cannot read " + DisplayPath(Utf8Path(flcPath)) + ": " + animation.error()};
        for (const std::string& warning : animation->warnings) {
            warnings.push_back(DisplayPath(Utf8Path(flcPath.filename())) + ": " + warning);
        }
        auto storyboard = unitToStoryboard(animation.value(), UnitStoryboardOptions{});
        if (!storyboard) return Failure{DisplayPath(Utf8Path(flcPath)) + ": " + storyboard.error()};
        const std::string storyboardPath = Utf8Path(NativePath(work) / NativePath(action.storyboard));
        if (!storyboard->picture.Save(storyboardPath.c_str(), FORMAT_BMP)) {
            return Failure{"cannot write " + storyboardPath + ": " + storyboard->picture.LastError()};
        }
        for (const std::string& warning : storyboard->warnings) {
            warnings.push_back(DisplayPath(Utf8Path(flcPath.filename())) + ": " + warning);
        }
        // The print must be of the bytes on disk, as unitRemake will read them, so the saved file
        // is read back and not hashed from the picture in memory.
        const auto written = readUnitFile(storyboardPath);
        if (!written) return Failure{"cannot read " + storyboardPath + " back: " + written.error()};
        action.speedMs = animation->speedMs;
        // An FLC without a unit record leaves the placement at its defaults.
        if (animation->unit) action.placement = *animation->unit;
        action.storyboardPrint = filePrint(written.value());
        action.flcPrint = filePrint(bytes.value());
    }
    const std::string iniCopy = Utf8Path(NativePath(work) / NativePath(apart.description.ini));
    if (Status status = writeUnitFile(iniCopy, apart.iniText); !status) return Failure{status.error()};
    const std::string descriptionPath = Utf8Path(NativePath(work) / NativePath(kUnitDescriptionName));
    // Written last, once the prints are known and the files it names are in place; a failure
    // earlier on leaves no new description behind.
    if (Status status = writeUnitFile(descriptionPath, unitDescriptionText(apart.description)); !status) {
        return Failure{status.error()};
    }
    return UnitTakenApart{std::move(apart.description), std::move(warnings)};
}

}  // namespace korvane
