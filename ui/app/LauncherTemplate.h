#pragma once
// Template 102: the launcher.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

enum LauncherControl : int {
    kSingleUnitButton = 1001,
    kMultiFigureButton = 1002,
    kCossacksButton = 1003,
    kLegionGoldButton = 1004,
    kAmericanConquestButton = 1005,
    kStoryboardViewerButton = 1006,
    kEmptyTrashButton = 1143,
    kExitButton = 2,
};

const DialogTemplate& LauncherTemplate();

}  // namespace korvane
