#pragma once
// A unit taken apart to edit: what `unit --from` needs to put it back together beside the
// storyboards, one per FLC. It is an INI file of its own: [Unit] for the unit, then one section
// per action, named by its key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/FlcAnimation.h"
#include "image/Result.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitFolderWrite.h"

namespace korvane {

// The description's usual file name in the work folder.
constexpr const char* kUnitDescriptionName = "unit.txt";

struct DescribedAction {
    std::size_t action = 0;  // position in kUnitActions
    std::string flc;         // the FLC's name as the INI gives it
    std::string sound;       // the [Sound Effects] value
    // The action that owns the FLC when this one only plays it; the rest is then unset.
    std::optional<std::size_t> sameAs;
    std::string storyboard;  // beside the description
    std::string palette;     // empty: the storyboard's own; else a picture beside the description
    std::uint32_t speedMs = 0;
    // Directions, frames, canvas, mask and the file's own animation time, as the FLC had them;
    // where the frames sit on the canvas is the storyboard's to say.
    FlcUnitRecord placement;
    // What the storyboard and the FLC were when the unit was taken apart: a storyboard that is
    // still so gives back the FLC it came from as it was, when that is still so too.
    std::string storyboardPrint, flcPrint;
    std::string original;  // the FLC it came from
};

struct UnitDescription {
    std::string name;
    std::string folder;  // the unit folder it was taken from
    std::string ini;     // its INI's copy beside the description, the lines to start from
    std::optional<int> normalSpeed, fastSpeed;
    std::vector<DescribedAction> actions;  // in the order of kUnitActions
};

std::string unitDescriptionText(const UnitDescription& description);
// A failure names the line that cannot be read.
Result<UnitDescription> readUnitDescription(std::string_view text);

// Sixteen hex digits that change with any byte.
std::string filePrint(const std::vector<std::uint8_t>& bytes);

// Takes the unit folder apart into `work`: one 8-bit storyboard per FLC, named after it, the
// INI's copy, and the description (returned, and written as `work`/unit.txt). Files already in
// `work` are replaced only when `replace` is set. A failure says why and names the file.
struct UnitTakenApart {
    UnitDescription description;
    std::vector<std::string> warnings;  // "ArcherRun.flc: ...", what the FLCs' reader accepted
};
Result<UnitTakenApart> takeUnitApart(const std::string& folder, const std::string& work, bool replace);

// How `unit --from` makes the folder again: the actions whose storyboard and FLC are as they
// were taken apart keep the FLC's bytes; shared ones share; the rest are made again from their
// storyboards (`remake`) by the caller, with `options` of the same position: the described
// speed and reference palette, and, while the FLC it came from is there, that FLC to be made
// like (its palette, frame box, animation time and mask). Without it the caller hands the
// animation made to keepDescribed.
struct UnitRemake {
    UnitFolderWrite write;
    std::vector<std::size_t> remake;         // positions in write.actions
    std::vector<std::string> storyboards;    // per position in write.actions: the storyboard's path
    std::vector<UnitExportOptions> options;  // per position
};
// `work` is the folder the description lies in; `parent` receives the unit folder. A failure
// names the file that cannot be read.
Result<UnitRemake> unitRemake(const UnitDescription& description, const std::string& work, const std::string& parent,
                              UnitWriteMode mode);

// What the FLC had that its storyboard cannot say: the direction mask of one direction, and the
// file's own animation time when frames and speed are what they were.
void keepDescribed(FlcAnimation& animation, const DescribedAction& action);

// The files takeUnitApart would write into `work`, the description last; a failure names the
// unit's INI and why it cannot be read.
Result<std::vector<std::string>> unitApartFiles(const std::string& folder, const std::string& work);

}  // namespace korvane
