#pragma once
// The viewer's "Export unit animation..." dialog: the choices of `korvane-cli flc`, those for
// rendered frames (shadow, civilization colour, soft edges, anchor) among them.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

struct ExportUnitIds {
    static constexpr int kExportButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr int kPaletteText = 1001;
    static constexpr int kPaletteBrowse = 1002;
    static constexpr int kPaletteNone = 1003;
    static constexpr int kSpeedEdit = 1004;
    static constexpr int kSpeedUpDown = 1005;
    static constexpr int kOrientationList = 1006;
    static constexpr int kVerdictText = 1007;
    static constexpr int kShadowText = 1008;
    static constexpr int kShadowBrowse = 1009;
    static constexpr int kShadowNone = 1010;
    static constexpr int kCivilizationCheck = 1011;
    static constexpr int kCivilizationColour = 1012;
    static constexpr int kToleranceEdit = 1013;
    static constexpr int kEdgeCut = 1014;
    static constexpr int kThresholdEdit = 1015;
    static constexpr int kEdgeMatte = 1016;
    static constexpr int kMatteColour = 1017;
    static constexpr int kAnchorList = 1018;
    static constexpr int kAnchorX = 1019;
    static constexpr int kAnchorY = 1020;
};

const DialogTemplate& ExportUnitTemplate();

}  // namespace korvane
