/*
 * Describes the Cossacks converter's window as a table of controls in dialog units, from which
 * BuildDialog makes the widgets.
 */
#include "ui/converters/CossacksTemplate.h"

namespace korvane {

// Each up-down stands directly against its field: the width field starts at 40 and is 36 wide, so
// its arrows start at 76. Both have an accessible name of their own, because the row before them
// is a field and not a label, and they would otherwise both be called just "Final size".
const DialogTemplate& CossacksTemplate() {
    using K = ControlKind;
    using Id = CossacksIds;
    // The preview holds a frame of the largest size, 240 x 240 pixels, at the usual fonts.
    static const DialogTemplate cossacks{
        178,
        "Cossacks converter",
        300,
        245,
        kCloseBox,
        {
            {kNoId, K::GroupBox, "Main source folder (or background)", 7, 7, 286, 32},
            {kNoId, K::StaticText, "Folder name", 14, 21, 46, 8},
            {Id::kPathText, K::StaticText, "", 62, 17, 176, 15, kSunken, "pathText"},
            {Id::kBrowseButton, K::PushButton, "Browse...", 242, 17, 44, 14},
            {kNoId, K::GroupBox, "Final size", 7, 44, 190, 30},
            {kNoId, K::StaticText, "Width", 14, 58, 24, 8},
            {Id::kWidthEdit, K::NumericEdit, "", 40, 55, 36, 14, kNoFlags, "widthEdit"},
            {Id::kWidthUpDown, K::UpDown, "", 76, 55, 11, 14, kNoFlags, "widthUpDown", "Final size Width up-down"},
            {kNoId, K::StaticText, "Heigth", 104, 58, 26, 8},
            {Id::kHeightEdit, K::NumericEdit, "", 132, 55, 36, 14, kNoFlags, "heightEdit"},
            {Id::kHeightUpDown, K::UpDown, "", 168, 55, 11, 14, kNoFlags, "heightUpDown", "Final size Heigth up-down"},
            {Id::kConvertButton, K::PushButton, "Convert", 202, 54, 91, 16, kDefault},
            {kNoId, K::GroupBox, "Preview", 7, 79, 286, 159},
            {Id::kPreview, K::Picture, "", 14, 90, 272, 142, kSunken, "previewPicture"},
        },
    };
    // One shared table, built on the first call and kept until the program ends.
    return cossacks;
}

}  // namespace korvane
