#include "ui/viewer/UnitFolderTemplate.h"

namespace korvane {

const DialogTemplate& UnitFolderTemplate() {
    using K = ControlKind;
    using Id = UnitFolderIds;
    static const DialogTemplate unitFolder{
        0,
        "Unit folder",
        400,
        384,
        kCloseBox,
        {
            {kNoId, K::StaticText, "Unit folder", 7, 10, 50, 8},
            {Id::kFolderText, K::StaticText, "", 60, 7, 278, 14, kSunken, "folderText"},
            {Id::kOpenButton, K::PushButton, "Open...", 342, 7, 51, 14, kNoFlags, "openButton"},
            {kNoId, K::StaticText, "Actions", 7, 26, 60, 8},
            {Id::kActionList, K::ListBox, "", 7, 36, 386, 84, kNoFlags, "actionList"},
            {Id::kPlayButton, K::PushButton, "Play in viewer", 7, 124, 70, 14, kNoFlags, "playButton"},
            {Id::kCheckButton, K::PushButton, "Check", 81, 124, 50, 14, kNoFlags, "checkButton"},
            {kNoId, K::GroupBox, "Add or replace an action", 7, 142, 386, 96, kNoFlags, "actionGroup"},
            {kNoId, K::StaticText, "Action", 14, 157, 50, 8},
            {Id::kActionKeyList, K::DropDownList, "", 80, 154, 90, 160, kNoFlags, "actionKeyList"},
            {kNoId, K::StaticText, "Plays the FLC of", 180, 157, 64, 8},
            {Id::kSharedList, K::DropDownList, "", 246, 154, 90, 160, kNoFlags, "sharedList"},
            {kNoId, K::StaticText, "Storyboard", 14, 175, 60, 8},
            {Id::kStoryboardText, K::StaticText, "", 80, 172, 256, 14, kSunken, "storyboardText"},
            {Id::kStoryboardBrowse, K::PushButton, "Browse...", 340, 172, 46, 14, kNoFlags, "storyboardBrowse",
             "Storyboard Browse..."},
            {kNoId, K::StaticText, "Reference palette", 14, 193, 64, 8},
            {Id::kPaletteText, K::StaticText, "", 80, 190, 206, 14, kSunken, "paletteText"},
            {Id::kPaletteBrowse, K::PushButton, "Browse...", 290, 190, 46, 14, kNoFlags, "paletteBrowse",
             "Reference palette Browse..."},
            {Id::kPaletteNone, K::PushButton, "None", 340, 190, 46, 14, kNoFlags, "paletteNone",
             "Reference palette None"},
            {kNoId, K::StaticText, "Speed (ms per frame)", 14, 211, 80, 8},
            {Id::kSpeedEdit, K::NumericEdit, "", 96, 208, 36, 14, kNoFlags, "speedEdit"},
            {Id::kSpeedUpDown, K::UpDown, "", 132, 208, 11, 14, kNoFlags, "speedUpDown",
             "Speed (ms per frame) up-down"},
            {kNoId, K::StaticText, "Sound", 150, 211, 26, 8},
            {Id::kSoundEdit, K::Edit, "", 178, 208, 108, 14, kNoFlags, "soundEdit"},
            {Id::kAddButton, K::PushButton, "Add or replace", 290, 208, 96, 14, kNoFlags, "addButton"},
            {kNoId, K::StaticText, "Normal speed", 7, 247, 50, 8},
            {Id::kNormalSpeedEdit, K::NumericEdit, "", 60, 244, 40, 14, kNoFlags, "normalSpeedEdit"},
            {kNoId, K::StaticText, "Fast speed", 112, 247, 40, 8},
            {Id::kFastSpeedEdit, K::NumericEdit, "", 154, 244, 40, 14, kNoFlags, "fastSpeedEdit"},
            {kNoId, K::StaticText, "Findings", 7, 264, 60, 8},
            {Id::kFindingList, K::ListBox, "", 7, 274, 386, 74, kNoFlags, "findingList"},
            {Id::kVerdictText, K::StaticText, "", 7, 352, 256, 26, kNoFlags, "verdictText", "Verdict"},
            {Id::kWriteButton, K::PushButton, "Write unit folder", 268, 364, 70, 14, kDefault, "writeButton"},
            {Id::kCloseButton, K::PushButton, "Close", 342, 364, 51, 14, kNoFlags, "closeButton"},
        },
    };
    return unitFolder;
}

}  // namespace korvane
