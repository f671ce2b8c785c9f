/*
 * Lays out the launcher as a constant table that the dialog code turns into real controls. The
 * buttons carry ids from LauncherIds, through which CLauncherDlg connects them; the frames and
 * texts carry kNoId because nothing looks them up. A new tool therefore needs an id, an entry here
 * and a connection in the dialog.
 */
#include "ui/app/LauncherTemplate.h"

namespace korvane {

// Positions are absolute, so a new row means shifting everything below it by hand and raising the
// height of 364. The last control, Exit, ends at 341 + 16 = 357, which leaves the same margin of 7
// as at the top. The two half-width buttons fill one full row: 7 + 86 = 93, a gap of 4, then 97 +
// 86 = 183, equal to 7 + 176.
const DialogTemplate& LauncherTemplate() {
    using K = ControlKind;
    using Id = LauncherIds;
    static const DialogTemplate launcher{
        102,
        "Korvane v1.06",
        191,
        364,
        kDialogNoFlags,
        {
            {Id::kSingleUnitButton, K::PushButton, "Single Unit Storyboard Builder", 7, 7, 176, 18, kNoFlags,
             "singleUnitButton"},
            {Id::kMultiFigureButton, K::PushButton, "Multi figures unit storyboard Builder", 7, 28, 176, 20, kNoFlags,
             "multiFigureButton"},
            {Id::kCossacksButton, K::PushButton, "Cossacks converter", 7, 52, 176, 19, kNoFlags, "cossacksButton"},
            {Id::kAmericanConquestButton, K::PushButton, "American conquest converter", 7, 76, 176, 19, kNoFlags,
             "americanConquestButton"},
            {Id::kLegionGoldButton, K::PushButton, "Legion gold converter", 7, 108, 176, 16, kNoFlags,
             "legionGoldButton"},
            {Id::kStoryboardViewerButton, K::PushButton, "Storyboard viewer", 7, 129, 86, 18, kNoFlags,
             "storyboardViewerButton"},
            {Id::kUnitFolderButton, K::PushButton, "Unit folder", 97, 129, 86, 18, kNoFlags, "unitFolderButton"},
            {Id::kEmptyTrashButton, K::PushButton, "Click me if you dare", 7, 153, 177, 20, kNoFlags,
             "emptyTrashButton"},
            {kNoId, K::GroupBox, "Author", 7, 185, 177, 44, kNoFlags, "authorGroup"},
            {kNoId, K::StaticText, "The Korvane authors", 45, 196, 84, 13, kNoFlags, "authorLine1"},
            {kNoId, K::StaticText, "and contributors", 48, 212, 84, 8, kNoFlags, "authorLine2"},
            {kNoId, K::GroupBox, "Legal notice", 7, 236, 177, 101, kNoFlags, "legalGroup"},
            {kNoId, K::StaticText,
             "Korvane is free software: use, copy and share it under the terms of the licence "
             "that comes with it. It comes with no warranty of any kind.",
             15, 249, 159, 37, kNoFlags, "legalParagraph1"},
            {kNoId, K::StaticText,
             "Civilization III, Legion Gold, Cossacks and American Conquest are trademarks of "
             "their owners. Korvane is not affiliated with them.",
             15, 294, 159, 37, kNoFlags, "legalParagraph2"},
            {Id::kExitButton, K::PushButton, "Exit", 67, 341, 50, 16, kNoFlags, "exitButton"},
        },
    };
    // Built once on the first call; callers share this object and must not expect a copy of their
    // own.
    return launcher;
}

}  // namespace korvane
