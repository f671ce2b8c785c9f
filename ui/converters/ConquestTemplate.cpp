/*
 * Describes the American Conquest converter's window as a table, which BuildDialog turns into
 * widgets. Positions and sizes are in dialog units that scale with the font, and the order of the
 * rows carries meaning: it groups the radio buttons and ties labels to fields.
 */
#include "ui/converters/ConquestTemplate.h"

namespace korvane {

// The four radio buttons must stay adjacent, because BuildDialog ends an exclusive group at the
// first control of another kind. A field without a caption takes its accessible name from the
// label in the row before it and the smallest group box around its centre: the reduction field at
// 152, 73 has its centre at 170, 80, inside "Parameters", and becomes "Parameters Size reduction".
// The "1/2" box has an explicit name because its caption would otherwise give "n12Check".
const DialogTemplate& ConquestTemplate() {
    using K = ControlKind;
    using Id = ConquestIds;
    static const DialogTemplate conquest{
        179,
        "American conquest converter",
        300,
        149,
        kCloseBox,
        {
            {kNoId, K::GroupBox, "Main source folder", 7, 7, 286, 50},
            {kNoId, K::StaticText, "Folder name", 14, 21, 46, 8},
            {Id::kPathText, K::StaticText, "", 62, 17, 176, 15, kSunken, "pathText"},
            {Id::kBrowseButton, K::PushButton, "Browse...", 242, 17, 44, 14},
            {kNoId, K::StaticText, "Nb frames", 14, 39, 46, 8},
            {Id::kFrameCountText, K::StaticText, "", 62, 35, 30, 15, kSunken | kCentred, "frameCountText"},
            {kNoId, K::GroupBox, "Parameters", 7, 62, 190, 80},
            {Id::kInfantryRadio, K::RadioButton, "Infantry", 14, 74, 72, 10, kGroupStart},
            {Id::kCavalryRadio, K::RadioButton, "Cavalry", 14, 88, 72, 10},
            {Id::kCavalryDeathRadio, K::RadioButton, "Cavalry death", 14, 102, 72, 10},
            {Id::kCavalryFlagRadio, K::RadioButton, "Cavalry flag", 14, 116, 72, 10},
            {kNoId, K::StaticText, "Size reduction", 96, 76, 54, 8},
            {Id::kReductionEdit, K::NumericEdit, "", 152, 73, 36, 14, kNoFlags, "reductionEdit"},
            {kNoId, K::StaticText, "Start", 96, 94, 54, 8},
            {Id::kStartEdit, K::NumericEdit, "", 152, 91, 36, 14, kDisabled, "startEdit"},
            {kNoId, K::StaticText, "End", 96, 112, 54, 8},
            {Id::kEndEdit, K::NumericEdit, "", 152, 109, 36, 14, kDisabled, "endEdit"},
            {Id::kHalfCheck, K::CheckBox, "1/2", 96, 128, 36, 10, kNoFlags, "halfCheck"},
            {Id::kReverseCheck, K::CheckBox, "Reverse", 136, 128, 52, 10},
            {kNoId, K::GroupBox, "Final size", 202, 62, 91, 50},
            {kNoId, K::StaticText, "Width", 209, 76, 30, 8},
            {Id::kWidthText, K::StaticText, "", 244, 73, 40, 14, kSunken | kCentred, "widthText"},
            {kNoId, K::StaticText, "Heigth", 209, 94, 30, 8},
            {Id::kHeightText, K::StaticText, "", 244, 91, 40, 14, kSunken | kCentred, "heightText"},
            {Id::kConvertButton, K::PushButton, "Convert", 202, 126, 91, 16, kDefault | kDisabled},
        },
    };
    // The table is a function-local static, built on the first call, so the reference stays valid
    // for later callers.
    return conquest;
}

}  // namespace korvane
