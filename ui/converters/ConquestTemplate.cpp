#include "ui/converters/ConquestTemplate.h"

namespace korvane {

const DialogTemplate& ConquestTemplate() {
    using K = ControlKind;
    static const DialogTemplate conquest{
        179,
        "American conquest converter",
        300,
        149,
        kCloseBox,
        {
            {kNoId, K::GroupBox, "Main source folder", 7, 7, 286, 50},
            {kNoId, K::StaticText, "Folder name", 14, 21, 46, 8},
            {kConquestPathText, K::StaticText, "", 62, 17, 176, 15, kSunken, "pathText"},
            {kConquestBrowseButton, K::PushButton, "Browse...", 242, 17, 44, 14},
            {kNoId, K::StaticText, "Nb frames", 14, 39, 46, 8},
            {kConquestFrameCountText, K::StaticText, "", 62, 35, 30, 15, kSunken | kCentred, "frameCountText"},
            {kNoId, K::GroupBox, "Parameters", 7, 62, 190, 80},
            {kConquestInfantryRadio, K::RadioButton, "Infantry", 14, 74, 72, 10, kGroupStart},
            {kConquestCavalryRadio, K::RadioButton, "Cavalry", 14, 88, 72, 10},
            {kConquestCavalryDeathRadio, K::RadioButton, "Cavalry death", 14, 102, 72, 10},
            {kConquestCavalryFlagRadio, K::RadioButton, "Cavalry flag", 14, 116, 72, 10},
            {kNoId, K::StaticText, "Size reduction", 96, 76, 54, 8},
            {kConquestReductionEdit, K::NumericEdit, "", 152, 73, 36, 14, kNoFlags, "reductionEdit"},
            {kNoId, K::StaticText, "Start", 96, 94, 54, 8},
            {kConquestStartEdit, K::NumericEdit, "", 152, 91, 36, 14, kDisabled, "startEdit"},
            {kNoId, K::StaticText, "End", 96, 112, 54, 8},
            {kConquestEndEdit, K::NumericEdit, "", 152, 109, 36, 14, kDisabled, "endEdit"},
            {kConquestHalfCheck, K::CheckBox, "1/2", 96, 128, 36, 10, kNoFlags, "halfCheck"},
            {kConquestReverseCheck, K::CheckBox, "Reverse", 136, 128, 52, 10},
            {kNoId, K::GroupBox, "Final size", 202, 62, 91, 50},
            {kNoId, K::StaticText, "Width", 209, 76, 30, 8},
            {kConquestWidthEdit, K::NumericEdit, "", 244, 73, 40, 14, kReadOnly, "widthEdit"},
            {kNoId, K::StaticText, "Heigth", 209, 94, 30, 8},
            {kConquestHeightEdit, K::NumericEdit, "", 244, 91, 40, 14, kReadOnly, "heightEdit"},
            {kConquestConvertButton, K::PushButton, "Convert", 202, 126, 91, 16, kDefault | kDisabled},
        },
    };
    return conquest;
}

}  // namespace korvane
