/*
 * Lays out the multi-figure dialog as data: one list entry per control, with its id, kind, text,
 * rectangle, flags and names. MakeTemplate fills the list from top to bottom, taking positions
 * from the small tables for the parts that repeat, and KorvaneTemplate builds it once and hands
 * out that one copy. KorvaneDlg finds the controls again by id, or by name for the formation
 * pictures, so ids and names used there must stay the same on both sides.
 */
#include "ui/multifigure/KorvaneTemplate.h"

#include <string>

namespace korvane {
namespace {

using K = ControlKind;
using Id = KorvaneIds;

// Button positions of the formations, by code: three rows of seven.
struct FormationButton {
    // No height is kept, because the buttons share a height of 10 and the pictures one size.
    int x, y, width;
};
// The column is code % 7 and the row code / 7, so code 7 starts the second row at 14, 110. Within
// a row each button ends 3 before the next one: 14 + 64 = 78, and the next starts at 81.
constexpr FormationButton kFormationButtons[kFormationCount] = {
    {14, 59, 64},  {81, 59, 50},  {134, 59, 67},  {204, 59, 67},  {274, 59, 64},  {341, 59, 52},  {396, 59, 88},
    {14, 110, 64}, {81, 110, 50}, {134, 110, 67}, {204, 110, 67}, {274, 110, 64}, {341, 110, 52}, {396, 110, 88},
    {14, 157, 64}, {81, 157, 50}, {134, 157, 67}, {204, 157, 67}, {274, 157, 64}, {341, 157, 52}, {396, 157, 88},
};

// Steps of 16, then 17 at the end; the fields are 14 high, which leaves 2 or 3 between rows.
constexpr int kRowY[kMaxFigures] = {190, 206, 222, 238, 255, 272};
// In the order of kSpreadings in the dialog's code, which pairs button and value by index. The
// labels are also part of the control names, so a new label renames its control.
constexpr const char* kSpreadingLabels[4] = {"Tight", "Normal", "Spread", "Far"};

DialogTemplate MakeTemplate() {
    DialogTemplate t{130, "Multi figures unit storyboard builder", 586, 452, kCloseBox, {}};
    // A reference, so that the entries land in the template that is returned.
    auto& c = t.controls;

    c.push_back({kNoId, K::GroupBox, "Formation", 7, 7, 482, 163, kNoFlags, "formationGroup"});
    // The pictures have a loop of their own, since one between two radio buttons would break the
    // run below. A picture is 37 high and starts 39 above its button, so for a button at 59 it
    // covers 20 to 57.
    for (int code = 0; code < kFormationCount; ++code) {
        const FormationButton& b = kFormationButtons[code];
        c.push_back({kNoId, K::Picture, "", b.x, b.y - 39, 50, 37, kNoFlags, "formationPicture" + std::to_string(code),
                     std::string(formationLabel(static_cast<Formation>(code))) + " picture"});
    }
    // One unbroken run of radio buttons: choosing one clears the other twenty.
    for (int code = 0; code < kFormationCount; ++code) {
        const FormationButton& b = kFormationButtons[code];
        // The group start on code 0 alone is what makes the buttons a single choice; a second one
        // would split them into two.
        c.push_back({Id::kFormationRadio[code], K::RadioButton, formationLabel(static_cast<Formation>(code)), b.x, b.y,
                     b.width, 10, code == 0 ? kGroupStart : kNoFlags, "formationRadio" + std::to_string(code)});
    }

    c.push_back({kNoId, K::GroupBox, "Formation spreading", 493, 7, 86, 163, kNoFlags, "spreadingGroup"});
    c.push_back({kNoId, K::GroupBox, "Width", 511, 15, 48, 71, kNoFlags, "widthGroup"});
    c.push_back({kNoId, K::GroupBox, "Depth", 511, 87, 48, 69, kNoFlags, "depthGroup"});
    // Kept as tables because the depth buttons are not evenly spaced: the steps are 13, 14 and 16.
    constexpr int kWidthY[4] = {25, 39, 53, 67}, kDepthY[4] = {98, 111, 125, 141};
    // Width and depth each open a group of their own, so one of each can be chosen beside the
    // formation. Two loops rather than one keep each run unbroken. The first button here is named
    // "widthTightRadio".
    for (int i = 0; i < 4; ++i) {
        c.push_back({Id::kWidthRadio[i], K::RadioButton, kSpreadingLabels[i], 516, kWidthY[i], 40, 10,
                     i == 0 ? kGroupStart : kNoFlags, std::string("width") + kSpreadingLabels[i] + "Radio",
                     std::string("Formation spreading Width ") + kSpreadingLabels[i]});
    }
    for (int i = 0; i < 4; ++i) {
        c.push_back({Id::kDepthRadio[i], K::RadioButton, kSpreadingLabels[i], 517, kDepthY[i], 40, 10,
                     i == 0 ? kGroupStart : kNoFlags, std::string("depth") + kSpreadingLabels[i] + "Radio",
                     std::string("Formation spreading Depth ") + kSpreadingLabels[i]});
    }

    // Taller than the four groups beside it, because it also holds the frame count below the last
    // row: it ends at 172 + 137 = 309, the others at 292.
    c.push_back({kNoId, K::GroupBox, "Input storyboards", 7, 172, 201, 137, kNoFlags, "inputGroup"});
    c.push_back({kNoId, K::GroupBox, "Position", 213, 172, 88, 120, kNoFlags, "positionGroup"});
    c.push_back({kNoId, K::GroupBox, "Centering", 307, 172, 89, 120, kNoFlags, "centeringGroup"});
    c.push_back({kNoId, K::GroupBox, "Timing", 401, 172, 88, 120, kNoFlags, "timingGroup"});
    c.push_back({kNoId, K::GroupBox, "Orientation and move", 493, 172, 87, 120, kNoFlags, "orientationGroup"});
    // Column headings.
    c.push_back({kNoId, K::StaticText, "X", 219, 181, 24, 8, kNoFlags, "positionXHeading"});
    // The headings start at the same x as the columns under them, for example 260 here and for the
    // Position Y fields, so a column and its heading have to move together.
    c.push_back({kNoId, K::StaticText, "Y", 260, 181, 24, 8, kNoFlags, "positionYHeading"});
    c.push_back({kNoId, K::StaticText, "X", 312, 181, 24, 8, kNoFlags, "centeringXHeading"});
    c.push_back({kNoId, K::StaticText, "Y", 355, 181, 24, 8, kNoFlags, "centeringYHeading"});
    c.push_back({kNoId, K::StaticText, "Delay", 405, 181, 20, 8, kNoFlags, "delayHeading"});
    c.push_back({kNoId, K::StaticText, "End", 425, 181, 18, 8, kNoFlags, "endHeading"});
    c.push_back({kNoId, K::StaticText, "S", 498, 181, 29, 8, kNoFlags, "orientationHeading"});
    c.push_back({kNoId, K::StaticText, "Turn", 529, 181, 24, 8, kNoFlags, "turnHeading"});
    c.push_back({kNoId, K::StaticText, "Move", 557, 181, 22, 8, kNoFlags, "moveHeading"});

    for (int k = 0; k < kMaxFigures; ++k) {
        const int y = kRowY[k];
        const FigureRowIds& row = Id::kFigureRows[k];
        // Figures are numbered from 1 in names and labels: k = 0 gives the name "positionX1" and
        // the label "Figure 1 Position X". The figure number keeps the repeated controls of the
        // rows apart.
        const std::string n = std::to_string(k + 1), figure = "Figure " + n + " ";
        const auto name = [&](const char* what) { return what + n; };
        const auto access = [&](const char* what) { return figure + what; };
        // The number is 10 high in a row of 14, so 2 above it centres it.
        c.push_back({kNoId, K::StaticText, n, 14, y + 2, 8, 10, kNoFlags, name("figureNumber")});
        c.push_back({row.fileText, K::StaticText, "", 23, y, 155, 14, kSunken, name("figureFile"), access("file")});
        c.push_back({row.browse, K::PushButton, "...", 184, y, 17, 14, kNoFlags, name("figureBrowse"), access("...")});
        c.push_back(
            {row.positionX, K::NumericEdit, "", 219, y, 26, 14, kNoFlags, name("positionX"), access("Position X")});
        // The arrows start where their field ends, 219 + 26 = 245; the same sum holds for the
        // three pairs that follow.
        c.push_back({row.positionXArrows, K::UpDown, "", 245, y, 9, 14, kNoFlags, name("positionXArrows"),
                     access("Position X arrows")});
        c.push_back(
            {row.positionY, K::NumericEdit, "", 260, y, 26, 14, kNoFlags, name("positionY"), access("Position Y")});
        c.push_back({row.positionYArrows, K::UpDown, "", 286, y, 9, 14, kNoFlags, name("positionYArrows"),
                     access("Position Y arrows")});
        c.push_back(
            {row.centeringX, K::NumericEdit, "", 312, y, 26, 14, kNoFlags, name("centeringX"), access("Centering X")});
        c.push_back({row.centeringXArrows, K::UpDown, "", 338, y, 9, 14, kNoFlags, name("centeringXArrows"),
                     access("Centering X arrows")});
        c.push_back(
            {row.centeringY, K::NumericEdit, "", 355, y, 26, 14, kNoFlags, name("centeringY"), access("Centering Y")});
        c.push_back({row.centeringYArrows, K::UpDown, "", 381, y, 9, 14, kNoFlags, name("centeringYArrows"),
                     access("Centering Y arrows")});
        c.push_back({row.delay, K::NumericEdit, "", 405, y, 15, 14, kNoFlags, name("delay"), access("Delay")});
        c.push_back({row.end, K::NumericEdit, "", 425, y, 15, 14, kNoFlags, name("end"), access("End")});
        c.push_back({row.timing, K::DropDownList, "", 445, y, 38, 30, kNoFlags, name("timing"), access("Loop/Wait")});
        c.push_back({row.orientation, K::DropDownList, "", 498, y, 29, 60, kNoFlags, name("orientation"),
                     access("Orientation")});
        c.push_back({row.turn, K::DropDownList, "", 529, y, 24, 40, kNoFlags, name("turn"), access("Turn")});
        c.push_back({row.move, K::NumericEdit, "", 557, y, 15, 14, kNoFlags, name("move"), access("Move")});
    }
    // Aligned to the right and ending at 100, so the text sits 2 before its field.
    c.push_back({kNoId, K::StaticText, "Nb frames", 56, 291, 44, 10, kRight, "frameCountLabel"});
    c.push_back({Id::kFrameCountEdit, K::NumericEdit, "", 102, 289, 40, 14, kNoFlags, "frameCountEdit", "Nb frames"});

    c.push_back({kNoId, K::GroupBox, "Output storyboard", 7, 314, 201, 38, kNoFlags, "outputGroup"});
    c.push_back(
        {Id::kOutputText, K::StaticText, "", 16, 328, 162, 15, kSunken, "outputFile", "Output storyboard file"});
    c.push_back(
        {Id::kOutputBrowse, K::PushButton, "...", 182, 327, 18, 14, kNoFlags, "outputBrowse", "Output storyboard ..."});
    // Starts without text; the dialog fills it once figure 1 has a picture and the frame count is
    // valid.
    c.push_back({Id::kCellWidthNotice, K::StaticText, "", 14, 354, 194, 12, kNoFlags, "cellWidthNotice",
                 "Figure 1 width notice"});
    // Disabled until ChooseOutput has run once; Initialise sets the same state again.
    c.push_back({Id::kGenerateButton, K::PushButton, "Generate multi figures unit storyboard", 35, 368, 137, 27,
                 kDefault | kDisabled, "generateButton"});
    c.push_back(
        {Id::kGenerateProgress, K::ProgressBar, "", 14, 407, 185, 14, kNoFlags, "generateProgress", "Progress"});

    c.push_back({kNoId, K::GroupBox, "Preview", 213, 293, 366, 152, kNoFlags, "previewGroup"});
    c.push_back(
        {Id::kPreviewPicture, K::Picture, "", 291, 300, 179, 139, kNoFlags, "previewPicture", "Preview picture"});
    // For this slider and the frame slider the dialog's MakeSlider supplies round widgets, which
    // it picks by these ids.
    c.push_back({Id::kOrientationSlider, K::Trackbar, "", 225, 321, 48, 42, kNoFlags, "orientationSlider",
                 "Preview orientation"});
    c.push_back({Id::kFrameSlider, K::Trackbar, "", 225, 368, 48, 42, kNoFlags, "frameSlider", "Preview frame"});
    c.push_back({kNoId, K::StaticText, "Size %", 220, 304, 28, 10, kNoFlags, "sizePercentLabel"});
    c.push_back({Id::kSizePercentEdit, K::NumericEdit, "", 250, 302, 23, 14, kNoFlags, "sizePercentEdit"});
    c.push_back({Id::kSizePercentArrows, K::UpDown, "", 273, 302, 9, 14, kNoFlags, "sizePercentArrows",
                 "Preview Size % arrows"});
    c.push_back({kNoId, K::StaticText, "Background", 475, 301, 55, 9, kNoFlags, "backgroundLabel"});
    // The entries are added by Initialise, as they come from the terrain names.
    c.push_back({Id::kBackgroundList, K::DropDownList, "", 475, 311, 55, 30, kNoFlags, "backgroundList"});
    c.push_back({Id::kColourButton, K::PushButton, "Color", 475, 326, 33, 14, kNoFlags, "colorButton"});
    c.push_back({Id::kGridCheck, K::CheckBox, "Grid", 479, 342, 29, 10, kNoFlags, "gridCheck"});
    c.push_back({Id::kShadowCheck, K::CheckBox, "Shadow", 479, 356, 41, 10, kNoFlags, "shadowCheck"});
    c.push_back({Id::kFrameCheck, K::CheckBox, "Frame", 479, 370, 36, 10, kNoFlags, "frameCheck"});
    // This label, the list and the button after it start hidden. The dialog still binds the list
    // and the button and connects them, so they cannot be dropped from the template while that
    // code uses them.
    c.push_back({kNoId, K::StaticText, "Display order", 539, 311, 40, 8, kHidden, "displayOrderLabel"});
    c.push_back({Id::kDisplayOrderList, K::ListBox, "", 539, 321, 16, 53, kHidden, "displayOrderList"});
    c.push_back({Id::kPreviewButton, K::PushButton, "Preview", 539, 374, 33, 14, kHidden, "previewButton"});
    return t;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers and later dialogs share it.
const DialogTemplate& KorvaneTemplate() {
    static const DialogTemplate dialog = MakeTemplate();
    return dialog;
}

}  // namespace korvane
