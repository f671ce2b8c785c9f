#include "LauncherTools.h"

#include "AmericanConquestConverterDlg.h"
#include "CossacksConverterDlg.h"
#include "KorvaneDlg.h"
#include "LegionGoldCommand.h"
#include "SingleUnitBuilderDlg.h"
#include "StoryboardViewer.h"
#include "Trash.h"

namespace korvane {

LauncherTools DefaultLauncherTools(DialogServices& services) {
    LauncherTools tools;
    tools.singleUnit = ModalTool<CSingleUnitBuilderDlg>(services);
    tools.cossacks = ModalTool<CCossacksConverterDlg>(services);
    tools.americanConquest = ModalTool<CAmericanConquestDonverter_Dlg>(services);
    tools.multiFigure = ModalTool<KorvaneDlg>(services);
    tools.legionGold = [&services](QWidget* launcher) { convertLegionGoldFolder(services, launcher); };
    tools.storyboardViewer = [&services](QWidget* launcher) { OpenStoryboardViewer(services, launcher); };
    tools.emptyTrash = [] { return EmptyUserTrash(TrashEnvironment::OfProcess()); };
    return tools;
}

}  // namespace korvane
