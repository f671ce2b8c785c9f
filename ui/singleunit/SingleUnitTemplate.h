/*
 * Numbers the controls of the single-unit storyboard dialog and declares the function that hands
 * out its template. The numbers are compile-time constants in a struct without data, so code can
 * name a control without making an object. They leave gaps, so take each by name and don't count
 * up from a neighbour.
 */
#pragma once
// Template 129: the single-unit storyboard builder.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

struct SingleUnitIds {
    static constexpr int kGenerate = 1;
    static constexpr int kBackgroundBrowse = 1000;
    static constexpr int kBackgroundFolder = 1001;
    static constexpr int kPrefix = 1002;
    static constexpr int kLargestWidth = 1003;
    static constexpr int kLargestHeight = 1004;
    static constexpr int kFrameCount = 1005;
    static constexpr int kForegroundBrowse = 1006;
    static constexpr int kForegroundFolder = 1007;
    static constexpr int kProgressPicture = 1008;
    // The eight direction checks run N, NE, NW, E, W, SE, S, SW, not round the compass: one more
    // than kCheckNE is NW, not E.
    static constexpr int kCheckN = 1009;
    static constexpr int kCheckNE = 1010;
    static constexpr int kCheckNW = 1011;
    static constexpr int kCheckE = 1012;
    static constexpr int kCheckW = 1013;
    static constexpr int kCheckSE = 1014;
    static constexpr int kCheckS = 1015;
    static constexpr int kCheckSW = 1016;
    static constexpr int kOutputBrowse = 1017;
    static constexpr int kOutputPath = 1018;
    static constexpr int kFinalWidth = 1049;
    static constexpr int kFinalHeight = 1050;
    static constexpr int kFromRed = 1087;
    static constexpr int kFromGreen = 1088;
    static constexpr int kFromBlue = 1089;
    static constexpr int kToRed = 1090;
    static constexpr int kToGreen = 1091;
    static constexpr int kToBlue = 1092;
    static constexpr int kSetFromColour = 1093;
    static constexpr int kSetToColour = 1094;
    static constexpr int kFirstIsOne = 1144;
    static constexpr int kKeepTransparency = 1145;
};

const DialogTemplate& SingleUnitTemplate();

}  // namespace korvane
