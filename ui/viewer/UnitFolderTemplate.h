#pragma once
// The unit window: a unit folder's actions from its INI, an action added or replaced, the
// INI's speeds, and what `korvane-cli check` finds. The rendered-frame choices are the
// export dialog's piece (RenderedChoicesTemplate.h), numbered as there.
#include "ui/dialogkit/DialogTemplate.h"
#include "ui/viewer/RenderedChoicesTemplate.h"

namespace korvane {

struct UnitFolderIds : RenderedChoicesIds {
    static constexpr int kWriteButton = 1;
    static constexpr int kCloseButton = 2;
    static constexpr int kFolderText = 1001;
    static constexpr int kOpenButton = 1002;
    static constexpr int kActionList = 1003;
    static constexpr int kPlayButton = 1004;
    static constexpr int kCheckButton = 1005;
    static constexpr int kActionKeyList = 1006;
    static constexpr int kSharedList = 1007;
    static constexpr int kStoryboardText = 1008;
    static constexpr int kStoryboardBrowse = 1009;
    static constexpr int kPaletteText = 1010;
    static constexpr int kPaletteBrowse = 1011;
    static constexpr int kPaletteNone = 1012;
    static constexpr int kSpeedEdit = 1013;
    static constexpr int kSpeedUpDown = 1014;
    static constexpr int kSoundEdit = 1015;
    static constexpr int kAddButton = 1016;
    static constexpr int kNormalSpeedEdit = 1017;
    static constexpr int kFastSpeedEdit = 1018;
    static constexpr int kFindingList = 1019;
    static constexpr int kVerdictText = 1020;
};

const DialogTemplate& UnitFolderTemplate();

}  // namespace korvane
