#pragma once
// Template 179: the American Conquest converter.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

enum ConquestControl : int {
    kConquestConvertButton = 1,
    kConquestBrowseButton = 1000,
    kConquestPathText = 1001,
    kConquestFrameCountText = 1002,
    kConquestWidthEdit = 1049,
    kConquestHeightEdit = 1050,
    kConquestHalfCheck = 1144,
    kConquestReverseCheck = 1145,
    kConquestInfantryRadio = 1147,
    kConquestReductionEdit = 1148,
    kConquestStartEdit = 1149,
    kConquestEndEdit = 1150,
    kConquestCavalryRadio = 1151,
    kConquestCavalryDeathRadio = 1152,
    kConquestCavalryFlagRadio = 1153,
};

const DialogTemplate& ConquestTemplate();

}  // namespace korvane
