/*
 * Checks a unit's folder and collects findings of three levels, of which only errors make the unit
 * fail. A Checker reads the INI, then follows its entries to the animation files, decodes each
 * file once and keeps it in a list that the later checks share. The order matters: the comparisons
 * between actions and the search for colours work on what CheckAnimations has gathered. A problem
 * is recorded and the check goes on wherever enough is left to look at, so one run reports as much
 * as it can. The free functions at the end turn findings into text for the user.
 */
#include "platform/native/NativePath.h"
#include "unit/UnitCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <cstdlib>

#include "image/CountedNoun.h"
#include "image/FlcAnimation.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitActions.h"
#include "unit/UnitDirections.h"
#include "unit/UnitDrawing.h"
#include "unit/UnitFiles.h"
#include "unit/UnitIni.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

using namespace unit_ini;

// Keys that real units carry beside the actions, which the game reads for missiles.
constexpr std::array<const char*, 2> kOtherKnownKeys = {"ShowLaunch", "ShowDrop"};
// Actions that turn the unit on the spot mirror each other.
constexpr std::array<std::array<const char*, 2>, 1> kMatchingFrameCounts = {{{"TURNLEFT", "TURNRIGHT"}}};

std::string Hex(std::uint16_t value) {
    constexpr const char* kDigits = "0123456789ABCDEF";
    std::string text = "0x";
    // Takes four bits at a time from the top, so the result has four digits with leading zeros:
    // 0x01F0 gives 0, 1, F, 0 and the text "0x01F0".
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

// Holds the state of one check. Run moves the findings out at its end, so a Checker serves for a
// single run.
class Checker {
public:
    explicit Checker(const fs::path& folder) : folder_(folder) {}

    UnitCheck Run() {
        std::error_code ec;
        if (!fs::is_directory(folder_, ec)) {
            // Both cases end the check; exists() only chooses the wording.
            Add(FindingLevel::Error, {}, fs::exists(folder_, ec) ? "not a folder" : "no such folder");
            return std::move(check_);
        }
        // Without a readable INI nothing names the files to check, so the findings so far are the
        // whole result.
        if (!ReadIni()) return std::move(check_);
        CheckSections();
        CheckSpeeds();
        CheckAnimations();
        CheckSounds();
        // Comes last because it uses flcs_ and actionFlc_, which CheckAnimations fills, and keeps
        // pointers into flcs_ that a later addition could leave dangling.
        CheckAcrossActions();
        return std::move(check_);
    }

private:
    // A decoded file that carries a unit record. ReadUnitFlc adds no other kind, which is why the
    // later checks use animation.unit without testing it.
    struct Flc {
        std::string file;
        FlcAnimation animation;
    };

    // An empty `file` marks a finding about the folder as a whole; findingLine then names the
    // folder alone.
    void Add(FindingLevel level, const std::string& file, std::string text) {
        check_.findings.push_back({level, file, std::move(text)});
    }
    // Works on the text of the paths alone, without asking the file system, so links are not
    // resolved.
    std::string Relative(const fs::path& path) const { return Utf8Path(path.lexically_relative(folder_)); }

    // Finds and parses the INI, returning false only when there is none or it cannot be read. One
    // named unlike the folder is an error, yet it is still read so that its contents are checked
    // in the same run.
    bool ReadIni() {
        const std::string name = unitFolderName(folder_);
        const std::string expected = name + ".INI";
        auto found = findUnitIni(folder_);
        if (found && !found->sameCase) {
            Add(FindingLevel::Warning, Relative(found->path),
                "the game looks for " + expected + "; a case-sensitive file system will not find it");
        }
        if (!found) {
            std::vector<fs::path> others;
            std::error_code ec;
            // The error code ends the loop quietly: a folder that cannot be listed further gives
            // the INIs found until then.
            for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
                if (SameIniName(Utf8Path(it->path().extension()), ".ini")) others.push_back(it->path());
            }
            // A directory is listed in no fixed order; sorting makes the choice among several INIs
            // the same on every run.
            std::sort(others.begin(), others.end());
            if (others.empty()) {
                Add(FindingLevel::Error, {}, "no INI: the game looks for " + expected);
                return false;
            }
            Add(FindingLevel::Error, Relative(others.front()),
                "named unlike its folder: the game looks for " + expected);
            // The warning about letter case was decided above, so this entry only has to carry the
            // path onwards.
            found = FoundName{others.front(), true};
        }
        iniFile_ = Relative(found->path);
        const auto bytes = readUnitFile(found->path);
        if (!bytes) {
            Add(FindingLevel::Error, iniFile_, "cannot be read: " + bytes.error());
            return false;
        }
        ini_ = IniDocument::Parse(std::string(bytes->begin(), bytes->end()));
        if (ini_.HasByteOrderMark()) {
            Add(FindingLevel::Warning, iniFile_, "starts with a byte-order mark, which the game's own INIs never have");
        }
        return true;
    }

    bool KnownKey(const std::string& key) const {
        if (findUnitAction(key)) return true;
        return std::any_of(kOtherKnownKeys.begin(), kOtherKnownKeys.end(),
                           [&](const char* known) { return SameIniName(known, key); });
    }

    void CheckSections() {
        // These sections take fixed keys. The animation, timing and sound sections take the names
        // of actions instead, which KnownKey tests.
        const std::array<std::pair<const char*, std::vector<const char*>>, 3> fixedKeys = {{
            {kVersion, {"VERSION"}},
            {kSpeed, {kNormalSpeed, kFastSpeed}},
            {kPalette, {"PALETTE"}},
        }};
        for (const std::string& section : ini_.Sections()) {
            const bool actions = SameIniName(section, kAnimations) || SameIniName(section, kTiming) ||
                                 SameIniName(section, kSounds);
            const auto fixed = std::find_if(fixedKeys.begin(), fixedKeys.end(),
                                            [&](const auto& entry) { return SameIniName(entry.first, section); });
            if (!actions && fixed == fixedKeys.end()) {
                Add(FindingLevel::Warning, iniFile_, "[" + section + "] is a section the game does not read");
                // One warning covers an unknown section; its keys are not reported one by one.
                continue;
            }
            for (const IniEntry& entry : ini_.Entries(section)) {
                // `fixed` is read only for a section without action keys, and the test above has
                // then made sure that it is not the end.
                const bool known = actions ? KnownKey(entry.key)
                                           : std::any_of(fixed->second.begin(), fixed->second.end(),
                                                         [&](const char* key) { return SameIniName(key, entry.key); });
                if (!known) {
                    Add(FindingLevel::Warning, iniFile_,
                        "[" + section + "] " + entry.key + " is a key the game does not know");
                }
            }
        }
    }

    void CheckSpeeds() {
        if (!ini_.HasSection(kSpeed)) {
            Add(FindingLevel::Warning, iniFile_, "has no [Speed] section");
            // A missing section gives one warning instead of one more for each key it would hold.
            return;
        }
        for (const char* key : {kNormalSpeed, kFastSpeed}) {
            const auto value = ini_.Value(kSpeed, key);
            if (!value) {
                Add(FindingLevel::Warning, iniFile_, std::string("[Speed] has no ") + key);
            } else if (!unitIniNumber(*value)) {
                // A value that is there but no number weighs more than a missing one: an error
                // against a warning.
                Add(FindingLevel::Error, iniFile_, std::string("[Speed] ") + key + "=" + *value + " is no number");
            }
        }
    }

    // `missing` is the level for a file that is not there: an error for an animation, a warning
    // for a sound. A file found under another letter case is still returned, so that its contents
    // are checked as well.
    std::optional<FoundName> Find(const std::string& section, const std::string& key, const std::string& name,
                                  FindingLevel missing) {
        auto found = findUnitFile(folder_, name);
        const std::string where = "[" + section + "] " + key + " names " + name;
        if (!found) {
            Add(missing, iniFile_, where + ", which is not there");
        } else if (!found->sameCase) {
            Add(FindingLevel::Warning, iniFile_,
                where + ", which is there only as " + Relative(found->path) +
                    ": a case-sensitive file system will not find it");
        }
        return found;
    }

    void CheckAnimations() {
        if (!ini_.HasSection(kAnimations)) {
            Add(FindingLevel::Error, iniFile_, "has no [Animations] section");
            return;
        }
        // value_or makes a missing key and a key without a value the same case.
        if (ini_.Value(kAnimations, "DEFAULT").value_or("").empty()) {
            Add(FindingLevel::Error, iniFile_, "[Animations] DEFAULT names no FLC: the unit has nothing to stand in");
        }
        for (const IniEntry& entry : ini_.Entries(kAnimations)) {
            const auto action = findUnitAction(entry.key);
            // Keys that are no action, such as ShowLaunch, have no place in actionFlc_, and an
            // entry without a value names nothing to look for.
            if (!action || entry.value.empty()) continue;
            const auto found = Find(kAnimations, entry.key, entry.value, FindingLevel::Error);
            if (!found) continue;
            const std::string file = Relative(found->path);
            // Several actions may name one file. It is decoded and reported once, and a file that
            // failed is remembered as nullopt so that it is not tried again.
            auto known = flcOf_.find(file);
            if (known == flcOf_.end()) known = flcOf_.emplace(file, ReadUnitFlc(found->path, file)).first;
            // An index stays right while flcs_ grows; a pointer to the element could dangle after
            // the next push_back.
            if (known->second) actionFlc_[*action] = *known->second;
        }
    }

    // Returns the file's place in flcs_, or nothing when it cannot be read, cannot be decoded or
    // carries no unit record. The other findings leave the file in the list, so a unit with a
    // wrong mask or canvas still takes part in the comparisons between actions.
    std::optional<std::size_t> ReadUnitFlc(const fs::path& path, const std::string& file) {
        const auto bytes = readUnitFile(path);
        if (!bytes) {
            Add(FindingLevel::Error, file, "cannot be read: " + bytes.error());
            return std::nullopt;
        }
        auto decoded = DecodeFlc(bytes->data(), bytes->size());
        if (!decoded) {
            Add(FindingLevel::Error, file, decoded.error());
            return std::nullopt;
        }
        for (const std::string& warning : decoded->warnings) Add(FindingLevel::Warning, file, warning);
        const FlcAnimation& animation = decoded.value();
        if (!animation.unit) {
            // The decoder's warnings tell the two cases apart: a file read without any is a plain
            // flic, one with some is damaged.
            Add(FindingLevel::Error, file,
                animation.warnings.empty() ? "not a unit file: it carries no directions (a plain FLC)"
                                           : "damaged: what can be read of it is no unit file");
            return std::nullopt;
        }
        const FlcUnitRecord& unit = *animation.unit;
        if (unit.directions != 1 && unit.directions != 8) {
            Add(FindingLevel::Error, file, Counted(unit.directions, "direction") + "; a unit has 8 or 1");
        }
        // The mask is compared only for a count that is allowed; a wrong count has its own error
        // already.
        if ((unit.directions == 1 || unit.directions == 8) && unit.directionMask != directionMaskFor(unit.directions)) {
            Add(FindingLevel::Error, file,
                "its direction mask is " + Hex(unit.directionMask) + ", not " + Hex(directionMaskFor(unit.directions)) +
                    " as every unit of the game with " + Counted(unit.directions, "direction"));
        }
        if (unit.framesPerDirection == 0) Add(FindingLevel::Error, file, "holds no frames");
        if (unit.canvasWidth != kUnitCanvasSize || unit.canvasHeight != kUnitCanvasSize) {
            Add(FindingLevel::Warning, file,
                "its canvas is " + std::to_string(unit.canvasWidth) + " x " + std::to_string(unit.canvasHeight) +
                    ", not 240 x 240 as every unit of the game");
        }
        // The sums are made in 64 bits so that large values from the file cannot overflow. A frame
        // may end exactly at the edge: on a canvas 240 wide, left 100 and width 140 pass, while
        // width 141 is an error.
        if (std::int64_t{unit.left} + animation.width > unit.canvasWidth ||
            std::int64_t{unit.top} + animation.height > unit.canvasHeight) {
            Add(FindingLevel::Error, file, "its frames reach past the canvas");
        }
        // `animation` and `unit` refer into `decoded`, so neither may be read once its value has
        // been moved.
        flcs_.push_back({file, std::move(decoded.value())});
        return flcs_.size() - 1;
    }

    void CheckSounds() {
        for (const IniEntry& entry : ini_.Entries(kSounds)) {
            // Unknown keys were reported by CheckSections and are not followed to a file. Sounds
            // are only looked for; their contents are not opened here.
            if (entry.value.empty() || !KnownKey(entry.key)) continue;
            Find(kSounds, entry.key, entry.value, FindingLevel::Warning);
        }
    }

    // `key` must be a key of kUnitActions, as the lookup is used without a test. Gives null when
    // the action has no usable file; otherwise the pointer holds only while flcs_ is not added to.
    const Flc* FlcOf(const char* key) const {
        const auto action = findUnitAction(key);
        const auto found = actionFlc_.find(*action);
        return found == actionFlc_.end() ? nullptr : &flcs_[found->second];
    }

    void CheckAcrossActions() {
        const Flc* standing = FlcOf("DEFAULT");
        for (const auto& [action, index] : actionFlc_) {
            const Flc& flc = flcs_[index];
            const char* key = kUnitActions[action].key;
            // Compares addresses, so an action that shares the file of DEFAULT is not compared
            // with itself. Without a DEFAULT file this loop reports nothing, but the turns and the
            // colours are still checked below.
            if (standing == nullptr || &flc == standing) continue;
            if (flc.animation.unit->directions != standing->animation.unit->directions) {
                Add(FindingLevel::Warning, flc.file,
                    std::string(key) + " has " + Counted(flc.animation.unit->directions, "direction") + ", DEFAULT " +
                        std::to_string(standing->animation.unit->directions));
            }
            std::size_t differing = 0;
            // Starts at the unit's own colours, leaves out smoke and stops before the see-through
            // index, so differences elsewhere in the palette are not counted.
            for (std::size_t i = kUnitColours.first; i < kSeeThroughIndex; ++i) {
                if (kSmokeColours.contains(static_cast<std::uint32_t>(i))) continue;
                const RgbQuad& a = flc.animation.palette[i];
                const RgbQuad& b = standing->animation.palette[i];
                // Adds at most one for an entry, however many of its three channels differ.
                differing += a.red != b.red || a.green != b.green || a.blue != b.blue;
            }
            // A file used by several actions gets this hint once. The insertion comes second, so
            // only files that differ enter the set.
            if (differing > 0 && reportedPalette_.insert(flc.file).second) {
                Add(FindingLevel::Hint, flc.file,
                    "its palette differs from that of DEFAULT (" + standing->file + ") in " +
                        std::to_string(differing) + (differing == 1 ? " entry" : " entries") +
                        " of the unit's own colours and shadows: one palette for every action takes the DEFAULT FLC "
                        "as the reference palette");
            }
        }
        for (const auto& pair : kMatchingFrameCounts) {
            const Flc* a = FlcOf(pair[0]);
            const Flc* b = FlcOf(pair[1]);
            // A pair is compared only when both files were read; the finding goes to the second of
            // the two.
            if (a != nullptr && b != nullptr &&
                a->animation.unit->framesPerDirection != b->animation.unit->framesPerDirection) {
                Add(FindingLevel::Warning, b->file,
                    std::string(pair[1]) + " has " + Counted(b->animation.unit->framesPerDirection, "frame") +
                        " per direction, " + pair[0] + " " + std::to_string(a->animation.unit->framesPerDirection));
            }
        }
        if (standing != nullptr) CheckPlacement(*standing);
        CheckColours();
    }

    // The feet of a standing figure, shadow and smoke left out, against the tile's centre.
    void CheckPlacement(const Flc& flc) {
        const FlcAnimation& animation = flc.animation;
        const FlcUnitRecord& unit = *animation.unit;
        std::vector<int> below, sideways;
        for (std::size_t d = 0; d < unit.directions; ++d) {
            // Frames are stored direction by direction, so this is the first frame of direction d:
            // with 10 frames per direction, direction 3 starts at frame 30. A file with fewer
            // frames than its record promises ends the loop.
            const std::size_t index = d * unit.framesPerDirection;
            if (index >= animation.frames.size()) break;
            const std::vector<std::uint8_t>& frame = animation.frames[index];
            // The starting values lie outside the frame, so the first pixel of the figure replaces
            // them, and a `lowest` still at -1 means that there was none.
            int lowest = -1, leftmost = animation.width, rightmost = -1;
            for (int y = 0; y < animation.height; ++y) {
                for (int x = 0; x < animation.width; ++x) {
                    const std::uint8_t pixel = frame[static_cast<std::size_t>(y) * animation.width + x];
                    // One comparison drops smoke, shadow and see-through pixels, which take the
                    // top of the palette.
                    if (pixel >= kSmokeColours.first) continue;
                    // Rows run downwards, so the last one written is the lowest and needs no
                    // comparison.
                    lowest = y;
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
            }
            // A direction without a figure is left out, since it would otherwise pull the median
            // with a made-up position.
            if (lowest < 0) continue;
            // Twice the offsets, so that half pixels stay whole.
            below.push_back(2 * (unit.top + lowest) + 1 - unit.canvasHeight);
            // With left 100 and a figure from column 5 to 34 on a canvas 240 wide, 200 + 5 + 34 +
            // 1 - 240 = 0: centred. Likewise above, top 90 and lowest 35 give 2 * 125 + 1 - 240 =
            // 11, later halved to 5.
            sideways.push_back(2 * unit.left + leftmost + rightmost + 1 - unit.canvasWidth);
        }
        if (below.empty()) {
            Add(FindingLevel::Error, flc.file, "DEFAULT shows no figure: every pixel is see-through, shadow or smoke");
            return;
        }
        // A median keeps one direction with an outstretched limb from deciding the result. Of
        // eight values it takes the fifth smallest; halving undoes the doubling and drops a half
        // pixel towards zero. `values` must not be empty, which the return above ensures, and is a
        // copy because nth_element reorders it.
        auto median = [](std::vector<int> values) {
            std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
            return values[values.size() / 2] / 2;
        };
        const int feet = median(below), middle = median(sideways);
        // Only feet too far down are reported; a figure above the centre gives a negative number
        // and passes.
        if (feet > kFeetOffTileBelowCentre) {
            Add(FindingLevel::Warning, flc.file,
                "the figure's feet are " + std::to_string(feet) +
                    " px below the canvas centre, off its tile (the game's units stand 0 to 18 px below it)");
        }
        // Both sides count here, and the sign then chooses "left" or "right" for the message.
        if (std::abs(middle) > kFigureOffCentreSideways) {
            Add(FindingLevel::Warning, flc.file,
                "the figure stands " + std::to_string(std::abs(middle)) + " px " + (middle < 0 ? "left" : "right") +
                    " of the canvas centre (the game's units are centred on it)");
        }
    }

    void CheckColours() {
        // With no decoded file there are no pixels to judge, and both hints would follow from
        // nothing.
        if (flcs_.empty()) return;
        bool civilization = false, shadow = false;
        for (const Flc& flc : flcs_) {
            for (const auto& frame : flc.animation.frames) {
                for (const std::uint8_t pixel : frame) {
                    civilization = civilization || kCivilizationColours.contains(pixel);
                    shadow = shadow || kShadowColours.contains(pixel);
                }
                // One use anywhere in the unit is enough, so the scan ends after the frame in
                // which both have been seen.
                if (civilization && shadow) return;
            }
        }
        if (!civilization) {
            Add(FindingLevel::Hint, {},
                "no pixel uses a civilization colour (indices 0-63): the unit looks the same for every player");
        }
        if (!shadow) Add(FindingLevel::Hint, {}, "no pixel is shadow (indices 240-254): the unit casts none");
    }

    fs::path folder_;
    UnitCheck check_;
    IniDocument ini_;
    std::string iniFile_;
    std::vector<Flc> flcs_;
    // Path of a file, relative to the folder, to its place in flcs_; nullopt for one that was
    // tried and could not be used.
    std::map<std::string, std::optional<std::size_t>> flcOf_;
    std::map<std::size_t, std::size_t> actionFlc_;  // action -> flcs_
    std::set<std::string> reportedPalette_;
};

}  // namespace

// Writes "level: place: text". With a folder given, the place is the file's path inside it, or the
// folder itself for a finding without a file; with neither, the place and its colon are left out.
std::string findingLine(const UnitFinding& finding, const std::string& folder) {
    const char* level = finding.level == FindingLevel::Error     ? "error"
                        : finding.level == FindingLevel::Warning ? "warning"
                                                                 : "hint";
    std::string where = finding.file;
    if (!folder.empty())
        where = finding.file.empty() ? DisplayPath(folder)
                                     : DisplayPath(Utf8Path(NativePath(folder) / NativePath(finding.file)));
    return std::string(level) + ": " + (where.empty() ? "" : where + ": ") + finding.text;
}

// Lists the levels from the gravest down and skips those without findings. The last part is joined
// with "and", the earlier ones with commas, so three parts read "a, b and c" and two read "a and
// b".
std::string UnitCheck::summary() const {
    std::vector<std::string> parts;
    for (const auto& [level, noun] :
         {std::pair{FindingLevel::Error, "error"}, std::pair{FindingLevel::Warning, "warning"},
          std::pair{FindingLevel::Hint, "hint"}}) {
        if (const std::size_t n = count(level); n > 0) parts.push_back(Counted(n, noun));
    }
    if (parts.empty()) return "nothing wrong";
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// Warnings and hints alone do not make a unit fail.
bool UnitCheck::failed() const { return count(FindingLevel::Error) > 0; }

std::size_t UnitCheck::count(FindingLevel level) const {
    return static_cast<std::size_t>(std::count_if(findings.begin(), findings.end(),
                                                  [&](const UnitFinding& finding) { return finding.level == level; }));
}

// Each call makes its own Checker, so nothing carries over from one folder to the next.
UnitCheck checkUnitFolder(const fs::path& folder) { return Checker(folder).Run(); }

UnitCheck checkUnitFolder(const std::string& folder) { return checkUnitFolder(NativePath(folder)); }

}  // namespace korvane
