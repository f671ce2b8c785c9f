#pragma once
// The viewer's "Export unit animation..." dialog: the choices of `korvane-cli flc`, those for
// rendered frames (shadow, civilization colour, soft edges, anchor) among them.
#include "ui/dialogkit/DialogTemplate.h"
#include "ui/viewer/RenderedChoicesTemplate.h"

namespace korvane {

// The rendered-frame choices keep the numbers of their piece.
struct ExportUnitIds : RenderedChoicesIds {
    static constexpr int kExportButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr int kPaletteText = 1001;
    static constexpr int kPaletteBrowse = 1002;
    static constexpr int kPaletteNone = 1003;
    static constexpr int kSpeedEdit = 1004;
    static constexpr int kSpeedUpDown = 1005;
    static constexpr int kOrientationList = 1006;
    static constexpr int kVerdictText = 1007;
};

const DialogTemplate& ExportUnitTemplate();

}  // namespace korvane
