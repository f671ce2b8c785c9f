#pragma once
// Template 130: the multi-figure dialog.
#include <array>

#include "ui/dialogkit/DialogTemplate.h"
#include "formation/FormationCatalogue.h"

namespace korvane {

// Per-figure columns: the number of each of the six rows, figure 1 first.
using FigureIds = std::array<int, kMaxFigures>;
inline constexpr FigureIds kFigureFileText = {1002, 1005, 1007, 1009, 1013, 1015};
inline constexpr FigureIds kFigureBrowse = {1003, 1004, 1006, 1008, 1012, 1014};
inline constexpr FigureIds kPositionXEdit = {1011, 1018, 1019, 1020, 1021, 1022};
inline constexpr FigureIds kPositionXArrows = {1102, 1108, 1109, 1110, 1111, 1112};
inline constexpr FigureIds kPositionYEdit = {1023, 1024, 1025, 1026, 1027, 1028};
inline constexpr FigureIds kPositionYArrows = {1103, 1114, 1115, 1116, 1117, 1118};
inline constexpr FigureIds kCenteringXEdit = {1061, 1062, 1063, 1064, 1065, 1066};
inline constexpr FigureIds kCenteringXArrows = {1119, 1120, 1121, 1122, 1123, 1124};
inline constexpr FigureIds kCenteringYEdit = {1067, 1068, 1069, 1070, 1071, 1072};
inline constexpr FigureIds kCenteringYArrows = {1125, 1126, 1127, 1128, 1129, 1130};
inline constexpr FigureIds kDelayEdit = {1033, 1034, 1035, 1036, 1037, 1038};
inline constexpr FigureIds kEndEdit = {1088, 1089, 1090, 1091, 1092, 1093};
inline constexpr FigureIds kTimingList = {1094, 1095, 1096, 1097, 1098, 1099};
inline constexpr FigureIds kOrientationList = {1074, 1075, 1076, 1077, 1078, 1079};
inline constexpr FigureIds kTurnList = {1134, 1135, 1136, 1137, 1138, 1139};
inline constexpr FigureIds kMoveEdit = {1080, 1081, 1082, 1083, 1084, 1085};

// The formation radio buttons by formation code.
inline constexpr std::array<int, kFormationCount> kFormationRadio = {
    1029, 1051, 1052, 1053, 1054, 1055, 1056, 1041, 1040, 1042, 1057,
    1058, 1059, 1060, 1039, 1043, 1044, 1045, 1046, 1047, 1049};

// The picture above each formation button, by formation code: the bitmap resource number.
inline constexpr std::array<int, kFormationCount> kFormationPicture = {
    145, 158, 159, 161, 162, 163, 164, 146, 148, 149, 167,
    168, 169, 170, 147, 151, 152, 153, 154, 155, 156};

// Spreading radio buttons, Tight, Normal, Spread, Far.
inline constexpr std::array<int, 4> kWidthRadio = {1104, 1105, 1106, 1132};
inline constexpr std::array<int, 4> kDepthRadio = {1107, 1113, 1131, 1133};

enum KorvaneControl : int {
    kFrameCountEdit = 1010,
    kOutputText = 1017,
    kOutputBrowse = 1016,
    kGenerateButton = 1,
    kGenerateProgress = 1073,
    kPreviewPicture = 1030,
    kOrientationSlider = 1086,
    kFrameSlider = 1087,
    kSizePercentEdit = 1050,
    kSizePercentArrows = 1140,
    kBackgroundList = 1141,
    kColourButton = 1032,
    kGridCheck = 1048,
    kShadowCheck = 1101,
    kFrameCheck = 1142,
    kDisplayOrderList = 1100,
    kPreviewButton = 1031,
    // Not in the original layout: the line that says figure 1's width leaves columns over.
    kCellWidthNotice = 1200,
};

const DialogTemplate& KorvaneTemplate();

}  // namespace korvane
