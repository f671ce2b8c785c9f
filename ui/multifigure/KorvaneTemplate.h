#pragma once
// Template 130: the multi-figure dialog.
#include <array>

#include "ui/dialogkit/DialogTemplate.h"
#include "formation/FormationCatalogue.h"

namespace korvane {

// One figure row's controls, left to right.
struct FigureRowIds {
    int fileText, browse;
    int positionX, positionXArrows, positionY, positionYArrows;
    int centeringX, centeringXArrows, centeringY, centeringYArrows;
    int delay, end, timing, orientation, turn, move;
};

struct KorvaneIds {
    // The six figure rows, figure 1 first.
    static constexpr std::array<FigureRowIds, kMaxFigures> kFigureRows = {{
        {1002, 1003, 1011, 1102, 1023, 1103, 1061, 1119, 1067, 1125, 1033, 1088, 1094, 1074, 1134, 1080},
        {1005, 1004, 1018, 1108, 1024, 1114, 1062, 1120, 1068, 1126, 1034, 1089, 1095, 1075, 1135, 1081},
        {1007, 1006, 1019, 1109, 1025, 1115, 1063, 1121, 1069, 1127, 1035, 1090, 1096, 1076, 1136, 1082},
        {1009, 1008, 1020, 1110, 1026, 1116, 1064, 1122, 1070, 1128, 1036, 1091, 1097, 1077, 1137, 1083},
        {1013, 1012, 1021, 1111, 1027, 1117, 1065, 1123, 1071, 1129, 1037, 1092, 1098, 1078, 1138, 1084},
        {1015, 1014, 1022, 1112, 1028, 1118, 1066, 1124, 1072, 1130, 1038, 1093, 1099, 1079, 1139, 1085},
    }};

    // The formation radio buttons by formation code.
    static constexpr std::array<int, kFormationCount> kFormationRadio = {1029, 1051, 1052, 1053, 1054, 1055, 1056,
                                                                         1041, 1040, 1042, 1057, 1058, 1059, 1060,
                                                                         1039, 1043, 1044, 1045, 1046, 1047, 1049};

    // Spreading radio buttons, Tight, Normal, Spread, Far.
    static constexpr std::array<int, 4> kWidthRadio = {1104, 1105, 1106, 1132};
    static constexpr std::array<int, 4> kDepthRadio = {1107, 1113, 1131, 1133};

    static constexpr int kFrameCountEdit = 1010;
    static constexpr int kOutputText = 1017;
    static constexpr int kOutputBrowse = 1016;
    static constexpr int kGenerateButton = 1;
    static constexpr int kGenerateProgress = 1073;
    static constexpr int kPreviewPicture = 1030;
    static constexpr int kOrientationSlider = 1086;
    static constexpr int kFrameSlider = 1087;
    static constexpr int kSizePercentEdit = 1050;
    static constexpr int kSizePercentArrows = 1140;
    static constexpr int kBackgroundList = 1141;
    static constexpr int kColourButton = 1032;
    static constexpr int kGridCheck = 1048;
    static constexpr int kShadowCheck = 1101;
    static constexpr int kFrameCheck = 1142;
    static constexpr int kDisplayOrderList = 1100;
    static constexpr int kPreviewButton = 1031;
    // Not in the original layout: the line that says figure 1's width leaves columns over.
    static constexpr int kCellWidthNotice = 1200;
};

// The picture above each formation button, by formation code: the bitmap resource number.
inline constexpr std::array<int, kFormationCount> kFormationPicture = {
    145, 158, 159, 161, 162, 163, 164, 146, 148, 149, 167, 168, 169, 170, 147, 151, 152, 153, 154, 155, 156};

const DialogTemplate& KorvaneTemplate();

}  // namespace korvane
