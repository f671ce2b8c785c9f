/*
 * Lays out the window for a unit folder: the folder line and action list at the top, the box for
 * adding or replacing an action in the middle, and the INI speeds, findings and verdict below. The
 * layout is put together in three steps: the window's own first fields, the shared rendered-frame
 * choices, then the remaining controls. The finished template is kept and handed out by reference.
 */
#include "ui/viewer/UnitFolderTemplate.h"

namespace korvane {

// The lambda runs on the first call and the static keeps its result, so later calls return the
// same object.
const DialogTemplate& UnitFolderTemplate() {
    using K = ControlKind;
    using Id = UnitFolderIds;
    // The rendered-frame choices stand beside the action's other fields, so that the window
    // stays low enough for a laptop's screen.
    static const DialogTemplate unitFolder = [] {
        // The margin is 7 on both sides: the action list at 7 with width 646 ends at 653 of 660.
        // The speed box at 96 is 36 wide, so its up-down begins at 132 and the two touch. Plain
        // captions carry kNoId. Buttons that share a caption, such as the two Browse... ones, have
        // a longer text of their own as a last entry.
        DialogTemplate t{
            0,
            "Unit folder",
            660,
            376,
            kCloseBox,
            {
                {kNoId, K::StaticText, "Unit folder", 7, 10, 50, 8},
                {Id::kFolderText, K::StaticText, "", 60, 7, 538, 14, kSunken, "folderText"},
                {Id::kOpenButton, K::PushButton, "Open...", 602, 7, 51, 14, kNoFlags, "openButton"},
                {kNoId, K::StaticText, "Actions", 7, 26, 60, 8},
                {Id::kActionList, K::ListBox, "", 7, 36, 646, 70, kNoFlags, "actionList"},
                {Id::kPlayButton, K::PushButton, "Play in viewer", 7, 110, 70, 14, kNoFlags, "playButton"},
                {Id::kCheckButton, K::PushButton, "Check", 81, 110, 50, 14, kNoFlags, "checkButton"},
                {kNoId, K::GroupBox, "Add or replace an action", 7, 128, 646, 128, kNoFlags, "actionGroup"},
                {kNoId, K::StaticText, "Action", 14, 143, 50, 8},
                {Id::kActionKeyList, K::DropDownList, "", 80, 140, 90, 160, kNoFlags, "actionKeyList"},
                {kNoId, K::StaticText, "Plays the FLC of", 180, 143, 64, 8},
                {Id::kSharedList, K::DropDownList, "", 246, 140, 90, 160, kNoFlags, "sharedList"},
                {kNoId, K::StaticText, "Storyboard", 14, 161, 60, 8},
                {Id::kStoryboardText, K::StaticText, "", 80, 158, 256, 14, kSunken, "storyboardText"},
                {Id::kStoryboardBrowse, K::PushButton, "Browse...", 340, 158, 46, 14, kNoFlags, "storyboardBrowse",
                 "Storyboard Browse..."},
                {kNoId, K::StaticText, "Reference palette", 14, 179, 64, 8},
                {Id::kPaletteText, K::StaticText, "", 80, 176, 206, 14, kSunken, "paletteText"},
                {Id::kPaletteBrowse, K::PushButton, "Browse...", 290, 176, 46, 14, kNoFlags, "paletteBrowse",
                 "Reference palette Browse..."},
                {Id::kPaletteNone, K::PushButton, "None", 340, 176, 46, 14, kNoFlags, "paletteNone",
                 "Reference palette None"},
                {kNoId, K::StaticText, "Speed (ms per frame)", 14, 197, 80, 8},
                {Id::kSpeedEdit, K::NumericEdit, "", 96, 194, 36, 14, kNoFlags, "speedEdit"},
                {Id::kSpeedUpDown, K::UpDown, "", 132, 194, 11, 14, kNoFlags, "speedUpDown",
                 "Speed (ms per frame) up-down"},
                {kNoId, K::StaticText, "Sound", 150, 197, 26, 8},
                {Id::kSoundEdit, K::Edit, "", 178, 194, 208, 14, kNoFlags, "soundEdit"},
            }};
        // The box's other fields end at 386, so the shared piece starts at 398, inside the group
        // box that spans 7 to 653 across and 128 to 256 down.
        AppendRenderedChoices(t.controls, 398, 142);
        // The first button still lies inside the group box, at 234; the speeds and what follows
        // start at 262, below the box's end at 256.
        t.controls.insert(
            t.controls.end(),
            {
                {Id::kAddButton, K::PushButton, "Add or replace", 290, 234, 96, 14, kNoFlags, "addButton"},
                {kNoId, K::StaticText, "Normal speed", 7, 265, 50, 8},
                {Id::kNormalSpeedEdit, K::NumericEdit, "", 60, 262, 40, 14, kNoFlags, "normalSpeedEdit"},
                {kNoId, K::StaticText, "Fast speed", 112, 265, 40, 8},
                {Id::kFastSpeedEdit, K::NumericEdit, "", 154, 262, 40, 14, kNoFlags, "fastSpeedEdit"},
                {kNoId, K::StaticText, "Findings", 7, 282, 60, 8},
                {Id::kFindingList, K::ListBox, "", 7, 292, 646, 56, kNoFlags, "findingList"},
                {Id::kVerdictText, K::StaticText, "", 7, 352, 440, 20, kNoFlags, "verdictText", "Verdict"},
                {Id::kWriteButton, K::PushButton, "Write unit folder", 528, 356, 70, 14, kDefault, "writeButton"},
                {Id::kCloseButton, K::PushButton, "Close", 602, 356, 51, 14, kNoFlags, "closeButton"},
            });
        return t;
    }();
    return unitFolder;
}

}  // namespace korvane
