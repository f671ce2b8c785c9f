#pragma once
// The rendered-frame choices (shadow pass, civilization colour, soft edges, where the unit
// stands) as one piece of a dialog template, so that every window that makes a unit action
// offers them alike: the viewer's export dialog and the unit window.
#include <vector>

#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

struct RenderedChoicesIds {
    static constexpr int kShadowText = 1101;
    static constexpr int kShadowBrowse = 1102;
    static constexpr int kShadowNone = 1103;
    static constexpr int kCivilizationCheck = 1104;
    static constexpr int kCivilizationColour = 1105;
    static constexpr int kToleranceEdit = 1106;
    static constexpr int kEdgeCut = 1107;
    static constexpr int kThresholdEdit = 1108;
    static constexpr int kEdgeMatte = 1109;
    static constexpr int kMatteColour = 1110;
    static constexpr int kAnchorList = 1111;
    static constexpr int kAnchorX = 1112;
    static constexpr int kAnchorY = 1113;
};

// The size of the piece in dialog units.
constexpr int kRenderedChoicesWidth = 248;
constexpr int kRenderedChoicesHeight = 110;

// The group "Rendered frames" and its controls, its top left corner at (x, y), appended to
// `controls` in their Tab order.
void AppendRenderedChoices(std::vector<ControlTemplate>& controls, int x, int y);

}  // namespace korvane
