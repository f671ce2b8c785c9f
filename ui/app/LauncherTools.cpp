#include "ui/app/LauncherTools.h"

#include <QWindow>

#include "ui/converters/AmericanConquestConverterDlg.h"
#include "ui/converters/CossacksConverterDlg.h"
#include "ui/multifigure/KorvaneDlg.h"
#include "ui/app/LegionGoldLauncherAction.h"
#include "ui/singleunit/SingleUnitBuilderDlg.h"
#include "ui/viewer/StoryboardViewer.h"
#include "platform/Trash.h"

namespace korvane {

LauncherTools DefaultLauncherTools(DialogServices& services) {
    LauncherTools tools;
    tools.singleUnit = ModalTool<CSingleUnitBuilderDlg>(services);
    tools.cossacks = ModalTool<CCossacksConverterDlg>(services);
    tools.americanConquest = ModalTool<CAmericanConquestDonverter_Dlg>(services);
    tools.multiFigure = ModalTool<KorvaneDlg>(services);
    tools.legionGold = [&services](QWidget* launcher) { convertLegionGoldFolder(services, launcher); };
    tools.storyboardViewer = [&services](QWidget* launcher) {
        StoryboardViewer* viewer = OpenStoryboardViewer(services, launcher);
        // Owned by the launcher, yet not a window that stands on it: a tool dialog, modal to the
        // launcher and what stands on it, leaves the viewer free to play and zoom beside it.
        if (QWindow* window = viewer->windowHandle()) window->setTransientParent(nullptr);
    };
    tools.emptyTrash = [] { return EmptyUserTrash(TrashEnvironment::OfProcess()); };
    return tools;
}

}  // namespace korvane
