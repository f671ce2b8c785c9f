/*
 * Gives the template's table and the dialog class one set of control numbers, so that both refer
 * to the same widgets.
 */
#pragma once
// Template 179: the American Conquest converter.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

// Numbers must be unique within this dialog but not across dialogs: 1049 is a label here and a
// numeric field in CossacksIds.
struct ConquestIds {
    static constexpr int kConvertButton = 1;
    static constexpr int kBrowseButton = 1000;
    static constexpr int kPathText = 1001;
    static constexpr int kFrameCountText = 1002;
    static constexpr int kWidthText = 1049;
    static constexpr int kHeightText = 1050;
    static constexpr int kHalfCheck = 1144;
    static constexpr int kReverseCheck = 1145;
    static constexpr int kInfantryRadio = 1147;
    static constexpr int kReductionEdit = 1148;
    static constexpr int kStartEdit = 1149;
    static constexpr int kEndEdit = 1150;
    static constexpr int kCavalryRadio = 1151;
    static constexpr int kCavalryDeathRadio = 1152;
    static constexpr int kCavalryFlagRadio = 1153;
};

const DialogTemplate& ConquestTemplate();

}  // namespace korvane
