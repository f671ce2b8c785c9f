#pragma once
// Template 129: the single-unit storyboard builder.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

struct SingleUnitIds {
    enum : int {
        kGenerate = 1,
        kBackgroundBrowse = 1000,
        kBackgroundFolder = 1001,
        kPrefix = 1002,
        kLargestWidth = 1003,
        kLargestHeight = 1004,
        kFrameCount = 1005,
        kForegroundBrowse = 1006,
        kForegroundFolder = 1007,
        kProgressPicture = 1008,
        kCheckN = 1009,
        kCheckNE = 1010,
        kCheckNW = 1011,
        kCheckE = 1012,
        kCheckW = 1013,
        kCheckSE = 1014,
        kCheckS = 1015,
        kCheckSW = 1016,
        kOutputBrowse = 1017,
        kOutputPath = 1018,
        kFinalWidth = 1049,
        kFinalHeight = 1050,
        kFromRed = 1087,
        kFromGreen = 1088,
        kFromBlue = 1089,
        kToRed = 1090,
        kToGreen = 1091,
        kToBlue = 1092,
        kSetFromColour = 1093,
        kSetToColour = 1094,
        kFirstIsOne = 1144,
    };
};

const DialogTemplate& SingleUnitTemplate();

}  // namespace korvane
