/*
 * Lays out the single unit dialog as a table: the window's caption and size, then one row per
 * control with its id, kind, caption, position and size, flags and a name. BuildDialog turns the
 * table into widgets for CSingleUnitBuilderDlg, whose constructor then fetches the ones it works
 * with by id. Rows with kNoId are frames and captions which the dialog does not fetch. Handlers
 * and starting colours are set in the dialog, so a row can be moved or reworded here alone, while
 * a changed id or kind must agree with the matching Bind call.
 */
#include "ui/singleunit/SingleUnitTemplate.h"

namespace korvane {

// Labels stand just before the control they name, so each field takes its label's caption
// (after its group box's); controls whose caption repeats elsewhere in the dialog carry their
// group box's caption first. The order of the table is the Tab order.
const DialogTemplate& SingleUnitTemplate() {
    using K = ControlKind;
    using Id = SingleUnitIds;
    // Built on the first call and kept until the program ends. Positions count from the dialog's
    // corner, not from the group box: NW stands at 145, 162 inside a box that starts at 139, 152,
    // so moving a group means moving its rows too. The widest groups end at 7 + 303 = 310 of 320,
    // and Generate ends at 252 + 14 = 266 of 273, which leaves little room to grow. Generate
    // starts with kDisabled because no unit is chosen yet; refreshFromFolders enables it once
    // there is something to build.
    static const DialogTemplate single{
        129,
        "Single unit Story Board Builder",
        320,
        273,
        kCloseBox,
        {
            {kNoId, K::GroupBox, "Main source folder (or background)", 7, 7, 303, 32, kNoFlags, "backgroundGroup"},
            {kNoId, K::StaticText, "Folder name", 19, 20, 40, 8, kNoFlags, "backgroundFolderLabel"},
            {Id::kBackgroundFolder, K::StaticText, "", 66, 17, 176, 15, kSunken, "backgroundFolderText"},
            {Id::kBackgroundBrowse, K::PushButton, "Browse...", 248, 17, 40, 14, kNoFlags, "backgroundBrowseButton",
             "Main source folder (or background) Browse..."},

            {kNoId, K::GroupBox, "Second source  folder (foreground)", 7, 42, 303, 31, kNoFlags, "foregroundGroup"},
            {kNoId, K::StaticText, "Folder name", 19, 55, 40, 8, kNoFlags, "foregroundFolderLabel"},
            {Id::kForegroundFolder, K::StaticText, "", 66, 52, 175, 15, kSunken, "foregroundFolderText"},
            {Id::kForegroundBrowse, K::PushButton, "Browse...", 248, 52, 40, 14, kNoFlags, "foregroundBrowseButton",
             "Second source  folder (foreground) Browse..."},

            {kNoId, K::GroupBox, "Generate story board file", 7, 78, 303, 31, kNoFlags, "outputGroup"},
            {kNoId, K::StaticText, "File name", 19, 91, 31, 8, kNoFlags, "outputPathLabel"},
            {Id::kOutputPath, K::StaticText, "", 66, 89, 100, 15, kSunken, "outputPathText"},
            // A PNG storyboard that keeps the frames' alpha, for rendered units.
            {Id::kKeepTransparency, K::CheckBox, "Keep transparency", 170, 91, 77, 10, kNoFlags,
             "keepTransparencyCheck"},
            {Id::kOutputBrowse, K::PushButton, "Browse...", 248, 89, 40, 14, kNoFlags, "outputBrowseButton",
             "Generate story board file Browse..."},

            {kNoId, K::GroupBox, "Picture information", 7, 118, 303, 31, kNoFlags, "pictureGroup"},
            {kNoId, K::StaticText, "Name", 13, 132, 20, 8, kNoFlags, "prefixLabel"},
            {Id::kPrefix, K::StaticText, "", 37, 128, 52, 15, kCentred | kSunken, "prefixText"},
            {kNoId, K::StaticText, "Width", 97, 131, 20, 8, kNoFlags, "largestWidthLabel"},
            {Id::kLargestWidth, K::StaticText, "", 121, 128, 24, 15, kCentred | kSunken, "largestWidthText"},
            {kNoId, K::StaticText, "Heigth", 154, 131, 22, 8, kNoFlags, "largestHeightLabel"},
            {Id::kLargestHeight, K::StaticText, "", 180, 128, 24, 15, kCentred | kSunken, "largestHeightText"},
            {kNoId, K::StaticText, "Frame", 212, 131, 20, 8, kNoFlags, "frameCountLabel"},
            {Id::kFrameCount, K::StaticText, "", 236, 127, 20, 15, kCentred | kSunken, "frameCountText"},
            {Id::kFirstIsOne, K::CheckBox, "First = 1", 260, 130, 41, 10, kNoFlags, "firstIsOneCheck"},

            {kNoId, K::GroupBox, "Progress", 8, 152, 128, 114, kNoFlags, "progressGroup"},
            {Id::kProgressPicture, K::Picture, "", 18, 164, 110, 94, kNoFlags, "progressPicture"},

            // The compass, read line by line.
            {kNoId, K::GroupBox, "Orientations", 139, 152, 89, 46, kNoFlags, "orientationsGroup"},
            {Id::kCheckNW, K::CheckBox, "NW", 145, 162, 29, 10, kNoFlags, "checkNW", "Orientations NW"},
            {Id::kCheckN, K::CheckBox, "N", 175, 162, 21, 10, kNoFlags, "checkN", "Orientations N"},
            {Id::kCheckNE, K::CheckBox, "NE", 200, 162, 26, 10, kNoFlags, "checkNE", "Orientations NE"},
            {Id::kCheckW, K::CheckBox, "W", 145, 173, 23, 10, kNoFlags, "checkW", "Orientations W"},
            {Id::kCheckE, K::CheckBox, "E", 200, 173, 21, 10, kNoFlags, "checkE", "Orientations E"},
            {Id::kCheckSW, K::CheckBox, "SW", 145, 184, 28, 10, kNoFlags, "checkSW", "Orientations SW"},
            {Id::kCheckS, K::CheckBox, "S", 175, 184, 21, 10, kNoFlags, "checkS", "Orientations S"},
            {Id::kCheckSE, K::CheckBox, "SE", 200, 184, 25, 10, kNoFlags, "checkSE", "Orientations SE"},

            {kNoId, K::GroupBox, "Final size", 139, 200, 88, 49, kNoFlags, "finalSizeGroup"},
            {kNoId, K::StaticText, "Width", 147, 213, 20, 8, kNoFlags, "finalWidthLabel"},
            {Id::kFinalWidth, K::Edit, "", 178, 210, 40, 14, kNoFlags, "finalWidthEdit"},
            {kNoId, K::StaticText, "Heigth", 149, 230, 22, 8, kNoFlags, "finalHeightLabel"},
            {Id::kFinalHeight, K::Edit, "", 177, 229, 40, 14, kNoFlags, "finalHeightEdit"},

            // Row by row: each from value, then the value it becomes.
            {kNoId, K::GroupBox, "Colors", 232, 152, 78, 98, kNoFlags, "colorsGroup"},
            {kNoId, K::StaticText, "R", 237, 167, 8, 8, kNoFlags, "redLabel"},
            {Id::kFromRed, K::NumericEdit, "", 245, 164, 20, 14, kNoFlags, "fromRedEdit", "Colors from R"},
            {Id::kToRed, K::NumericEdit, "", 279, 164, 20, 14, kNoFlags, "toRedEdit", "Colors to R"},
            {kNoId, K::StaticText, "G", 237, 185, 8, 8, kNoFlags, "greenLabel"},
            {Id::kFromGreen, K::NumericEdit, "", 245, 182, 20, 14, kNoFlags, "fromGreenEdit", "Colors from G"},
            {kNoId, K::StaticText, "->", 269, 186, 9, 8, kNoFlags, "arrowLabel"},
            {Id::kToGreen, K::NumericEdit, "", 279, 182, 20, 14, kNoFlags, "toGreenEdit", "Colors to G"},
            {kNoId, K::StaticText, "B", 237, 204, 8, 8, kNoFlags, "blueLabel"},
            {Id::kFromBlue, K::NumericEdit, "", 245, 201, 20, 14, kNoFlags, "fromBlueEdit", "Colors from B"},
            {Id::kToBlue, K::NumericEdit, "", 279, 201, 20, 14, kNoFlags, "toBlueEdit", "Colors to B"},
            {Id::kSetFromColour, K::PushButton, "Set", 240, 224, 23, 14, kNoFlags, "setFromColourButton",
             "Colors from Set"},
            {Id::kSetToColour, K::PushButton, "Set", 277, 224, 23, 14, kNoFlags, "setToColourButton", "Colors to Set"},

            {Id::kGenerate, K::PushButton, "Generate story board", 174, 252, 88, 14, kDefault | kDisabled,
             "generateButton"},
        },
    };
    // The reference stays valid after the return because the table is static; a plain local would
    // be gone by then. Each call gives the same object, so opening the dialog again does not build
    // the rows anew, and const keeps one dialog from changing the layout of the next. Anything
    // that differs from one opening to another, such as remembered ticks or the final size,
    // therefore has to be set on the widgets after BuildDialog, as the dialog's constructor does.
    return single;
}

}  // namespace korvane
