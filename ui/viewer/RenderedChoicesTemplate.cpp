/*
 * Lays out the rendered-frame group as a list of control templates measured from the group's own
 * corner, then shifts a copy of each entry to where the caller wants the group. Entries are added
 * behind what the list already holds, and the labels, which no code needs to find, carry kNoId.
 */
#include "ui/viewer/RenderedChoicesTemplate.h"

namespace korvane {

void AppendRenderedChoices(std::vector<ControlTemplate>& controls, int x, int y) {
    using K = ControlKind;
    using Id = RenderedChoicesIds;
    // Coordinates count from the group's corner, so the rows must fit the declared size: the
    // rightmost field ends at 212 + 30 = 242 of 248, and the hint ends at 94 + 8 = 102 of 110. The
    // order of entries is the Tab order, so a new control belongs beside its neighbours on screen.
    const std::vector<ControlTemplate> piece{
        {kNoId, K::GroupBox, "Rendered frames", 0, 0, kRenderedChoicesWidth, kRenderedChoicesHeight, kNoFlags,
         "renderedGroup"},
        {kNoId, K::StaticText, "Shadow pass", 6, 15, 60, 8},
        {Id::kShadowText, K::StaticText, "", 69, 12, 96, 14, kSunken, "shadowText"},
        {Id::kShadowBrowse, K::PushButton, "Browse...", 169, 12, 36, 14, kNoFlags, "shadowBrowse",
         "Shadow pass Browse..."},
        {Id::kShadowNone, K::PushButton, "None", 208, 12, 34, 14, kNoFlags, "shadowNone", "Shadow pass None"},
        {Id::kCivilizationCheck, K::CheckBox, "Civilization colour", 6, 35, 80, 10, kNoFlags, "civilizationCheck"},
        {Id::kCivilizationColour, K::PushButton, "Colour...", 88, 33, 50, 14, kNoFlags, "civilizationColour",
         "Civilization colour Colour..."},
        {kNoId, K::StaticText, "Hue tolerance", 144, 36, 52, 8},
        {Id::kToleranceEdit, K::NumericEdit, "", 202, 33, 40, 14, kNoFlags, "toleranceEdit"},
        {Id::kEdgeCut, K::RadioButton, "Cut edges below alpha", 6, 55, 96, 10, kNoFlags, "edgeCut"},
        {Id::kThresholdEdit, K::NumericEdit, "", 103, 53, 28, 14, kNoFlags, "thresholdEdit", "Alpha threshold"},
        {Id::kEdgeMatte, K::RadioButton, "Blend onto", 135, 55, 55, 10, kNoFlags, "edgeMatte"},
        {Id::kMatteColour, K::PushButton, "Colour...", 192, 53, 50, 14, kNoFlags, "matteColour",
         "Blend onto Colour..."},
        {kNoId, K::StaticText, "Stand the unit", 6, 77, 60, 8},
        {Id::kAnchorList, K::DropDownList, "", 69, 74, 80, 60, kNoFlags, "anchorList"},
        {kNoId, K::StaticText, "X", 157, 77, 8, 8},
        {Id::kAnchorX, K::NumericEdit, "", 167, 74, 30, 14, kNoFlags, "anchorX", "Stand the unit X"},
        {kNoId, K::StaticText, "Y", 203, 77, 8, 8},
        {Id::kAnchorY, K::NumericEdit, "", 212, 74, 30, 14, kNoFlags, "anchorY", "Stand the unit Y"},
        {kNoId, K::StaticText, "Translucent dark pixels are the shadow unless a pass is chosen.", 6, 94, 236, 8,
         kNoFlags, "shadowHint"},
    };
    // Taken by value because the list is const and the shift needs a copy. At (10, 20) the shadow
    // text moves from (69, 12) to (79, 32).
    for (ControlTemplate control : piece) {
        control.x += x;
        control.y += y;
        controls.push_back(std::move(control));
    }
}

}  // namespace korvane
