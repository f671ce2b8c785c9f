#include "ui/viewer/ExportUnitTemplate.h"

namespace korvane {

const DialogTemplate& ExportUnitTemplate() {
    using K = ControlKind;
    using Id = ExportUnitIds;
    static const DialogTemplate exportUnit{
        0,
        "Export unit animation",
        262,
        222,
        kCloseBox,
        {
            {kNoId, K::StaticText, "Reference palette", 7, 10, 66, 8},
            {Id::kPaletteText, K::StaticText, "", 76, 7, 96, 14, kSunken, "paletteText"},
            {Id::kPaletteBrowse, K::PushButton, "Browse...", 176, 7, 38, 14},
            {Id::kPaletteNone, K::PushButton, "None", 217, 7, 38, 14},
            {kNoId, K::StaticText, "Speed (ms per frame)", 7, 31, 78, 8},
            {Id::kSpeedEdit, K::NumericEdit, "", 88, 28, 40, 14, kNoFlags, "speedEdit"},
            {Id::kSpeedUpDown, K::UpDown, "", 128, 28, 11, 14, kNoFlags, "speedUpDown", "Speed (ms per frame) up-down"},
            {kNoId, K::StaticText, "Orientation", 7, 52, 66, 8},
            {Id::kOrientationList, K::DropDownList, "", 88, 49, 96, 80, kNoFlags, "orientationList"},
            // What rendered frames (a storyboard with alpha) are read with; the command's options.
            {kNoId, K::GroupBox, "Rendered frames", 7, 68, 248, 110, kNoFlags, "renderedGroup"},
            {kNoId, K::StaticText, "Shadow pass", 13, 83, 60, 8},
            {Id::kShadowText, K::StaticText, "", 76, 80, 96, 14, kSunken, "shadowText"},
            {Id::kShadowBrowse, K::PushButton, "Browse...", 176, 80, 36, 14, kNoFlags, "shadowBrowse",
             "Shadow pass Browse..."},
            {Id::kShadowNone, K::PushButton, "None", 215, 80, 34, 14, kNoFlags, "shadowNone", "Shadow pass None"},
            {Id::kCivilizationCheck, K::CheckBox, "Civilization colour", 13, 103, 80, 10, kNoFlags,
             "civilizationCheck"},
            {Id::kCivilizationColour, K::PushButton, "Colour...", 95, 101, 50, 14, kNoFlags, "civilizationColour",
             "Civilization colour Colour..."},
            {kNoId, K::StaticText, "Hue tolerance", 151, 104, 52, 8},
            {Id::kToleranceEdit, K::NumericEdit, "", 209, 101, 40, 14, kNoFlags, "toleranceEdit"},
            {Id::kEdgeCut, K::RadioButton, "Cut edges below alpha", 13, 123, 86, 10, kNoFlags, "edgeCut"},
            {Id::kThresholdEdit, K::NumericEdit, "", 101, 121, 32, 14, kNoFlags, "thresholdEdit", "Alpha threshold"},
            {Id::kEdgeMatte, K::RadioButton, "Blend onto", 141, 123, 56, 10, kNoFlags, "edgeMatte"},
            {Id::kMatteColour, K::PushButton, "Colour...", 199, 121, 50, 14, kNoFlags, "matteColour",
             "Blend onto Colour..."},
            {kNoId, K::StaticText, "Stand the unit", 13, 145, 60, 8},
            {Id::kAnchorList, K::DropDownList, "", 76, 142, 80, 60, kNoFlags, "anchorList"},
            {kNoId, K::StaticText, "X", 164, 145, 8, 8},
            {Id::kAnchorX, K::NumericEdit, "", 174, 142, 30, 14, kNoFlags, "anchorX", "Stand the unit X"},
            {kNoId, K::StaticText, "Y", 210, 145, 8, 8},
            {Id::kAnchorY, K::NumericEdit, "", 219, 142, 30, 14, kNoFlags, "anchorY", "Stand the unit Y"},
            {kNoId, K::StaticText, "Translucent dark pixels are the shadow unless a pass is chosen.", 13, 162, 236, 8,
             kNoFlags, "shadowHint"},
            {Id::kVerdictText, K::StaticText, "", 7, 181, 248, 18, kNoFlags, "verdictText",
             "Verdict"},  // named by its text
            {Id::kExportButton, K::PushButton, "Export...", 150, 202, 50, 14, kDefault},
            {Id::kCancelButton, K::PushButton, "Cancel", 205, 202, 50, 14},
        },
    };
    return exportUnit;
}

}  // namespace korvane
