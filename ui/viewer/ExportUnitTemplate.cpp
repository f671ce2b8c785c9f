/*
 * Lays out the export dialog once and hands out the same template on every call. The list is put
 * together in three parts: the palette, speed and orientation rows, then the shared rendered-frame
 * controls, then the verdict and the buttons.
 */
#include "ui/viewer/ExportUnitTemplate.h"

namespace korvane {

const DialogTemplate& ExportUnitTemplate() {
    using K = ControlKind;
    using Id = ExportUnitIds;
    // A function-local static is built on the first call, and by one thread even if several arrive
    // together. The lambda lets the list grow before it becomes const.
    static const DialogTemplate exportUnit = [] {
        DialogTemplate t{0,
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
                             {Id::kSpeedUpDown, K::UpDown, "", 128, 28, 11, 14, kNoFlags, "speedUpDown",
                              "Speed (ms per frame) up-down"},
                             {kNoId, K::StaticText, "Orientation", 7, 52, 66, 8},
                             {Id::kOrientationList, K::DropDownList, "", 88, 49, 96, 80, kNoFlags, "orientationList"},
                         }};
        // What rendered frames (a storyboard with alpha) are read with; the command's options.
        AppendRenderedChoices(t.controls, 7, 68);
        // The rendered-frame controls start at y = 68 and the verdict at 181, so they have 113
        // units; if they need more, move the verdict and the buttons down and raise the dialog's
        // height of 222. The right edges meet at 255 (205 + 50 for Cancel), 7 short of the width
        // of 262.
        t.controls.insert(t.controls.end(),
                          {
                              {Id::kVerdictText, K::StaticText, "", 7, 181, 248, 18, kNoFlags, "verdictText",
                               "Verdict"},  // named by its text
                              {Id::kExportButton, K::PushButton, "Export...", 150, 202, 50, 14, kDefault},
                              {Id::kCancelButton, K::PushButton, "Cancel", 205, 202, 50, 14},
                          });
        return t;
    }();
    return exportUnit;
}

}  // namespace korvane
