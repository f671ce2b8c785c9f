/*
 * Describes a converter window as plain data: one constant table holds its title and size and, for
 * each control, the kind, caption, position and size, with an id where code has to find it.
 */
#include "CossacksTemplate.h"

namespace korvane {

// The layout keeps a margin of 7: the folder and preview boxes both end at 293 (7 + 286, 110 +
// 183) of 300 across, and Convert and the preview box both end at 196 (180 + 16, 44 + 152) of 203
// down.
const DialogTemplate& CossacksTemplate() {
    using K = ControlKind;
    // The preview holds a frame of the largest size, 240 x 240 pixels, at the usual fonts.
    static const DialogTemplate cossacks{
        178,
        "Cossacks converter",
        300,
        203,
        kCloseBox,
        {
            {kNoId, K::GroupBox, "Main source folder (or background)", 7, 7, 286, 32},
            {kNoId, K::StaticText, "Folder name", 14, 20, 46, 8},
            {kCossacksPathText, K::StaticText, "", 62, 17, 176, 15, kSunken, "pathText"},
            {kCossacksBrowseButton, K::PushButton, "Browse...", 242, 17, 44, 14},
            {kNoId, K::GroupBox, "Final size", 7, 44, 98, 50},
            {kNoId, K::StaticText, "Width", 14, 58, 26, 8},
            {kCossacksWidthEdit, K::NumericEdit, "", 44, 56, 36, 14, kNoFlags, "widthEdit"},
            {kCossacksWidthUpDown, K::UpDown, "", 80, 56, 11, 14, kNoFlags, "widthUpDown", "Final size Width up-down"},
            {kNoId, K::StaticText, "Heigth", 14, 76, 26, 8},
            {kCossacksHeightEdit, K::NumericEdit, "", 44, 74, 36, 14, kNoFlags, "heightEdit"},
            {kCossacksHeightUpDown, K::UpDown, "", 80, 74, 11, 14, kNoFlags, "heightUpDown",
             "Final size Heigth up-down"},
            {kCossacksConvertButton, K::PushButton, "Convert", 7, 180, 98, 16, kDefault},
            {kNoId, K::GroupBox, "Preview", 110, 44, 183, 152},
            {kCossacksPreview, K::Picture, "", 117, 55, 169, 136, kSunken, "previewPicture"},
        },
    };
    // A function-local static, built on the first call and shared by later ones, so the reference
    // outlives its caller.
    return cossacks;
}

}  // namespace korvane
