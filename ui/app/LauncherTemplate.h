/*
 * Declares the launcher's layout table and the control ids that tie it to the dialog code.
 */
#pragma once
// Template 102: the launcher.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

// The values need not follow the order on screen: 1005 stands above 1004. They must stay distinct,
// since each one selects a single button.
struct LauncherIds {
    static constexpr int kSingleUnitButton = 1001;
    static constexpr int kMultiFigureButton = 1002;
    static constexpr int kCossacksButton = 1003;
    static constexpr int kLegionGoldButton = 1004;
    static constexpr int kAmericanConquestButton = 1005;
    static constexpr int kStoryboardViewerButton = 1006;
    static constexpr int kUnitFolderButton = 1007;
    static constexpr int kEmptyTrashButton = 1143;
    static constexpr int kExitButton = 2;
};

const DialogTemplate& LauncherTemplate();

}  // namespace korvane
