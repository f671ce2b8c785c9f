#include "ui/app/LauncherTools.h"

#include <QWindow>

#include "ui/converters/AmericanConquestConverterDlg.h"
#include "ui/converters/CossacksConverterDlg.h"
#include "ui/multifigure/KorvaneDlg.h"
#include "ui/app/LegionGoldLauncherAction.h"
#include "ui/singleunit/SingleUnitBuilderDlg.h"
#include "ui/viewer/StoryboardViewer.h"
#include "platform/RecycleBin.h"
#include "ui/viewer/UnitFolderDlg.h"

namespace korvane {

LauncherTools DefaultLauncherTools(DialogServices& services) {
    LauncherTools tools;
    tools.singleUnit = ModalTool<CSingleUnitBuilderDlg>(services);
    tools.cossacks = ModalTool<CCossacksConverterDlg>(services);
    tools.americanConquest = ModalTool<CAmericanConquestDonverter_Dlg>(services);
    tools.multiFigure = ModalTool<KorvaneDlg>(services);
    tools.legionGold = [&services](QWidget* launcher) { convertLegionGoldFolder(services, launcher); };
    // A window of its own rather than the launcher's: closing the launcher leaves it open, and
    // the program ends with the last window.
    tools.storyboardViewer = [&services](QWidget*) { OpenStoryboardViewer(services); };
    tools.unitFolder = ModalTool<UnitFolderDlg>(services);
    tools.emptyTrash = [] { return EmptyRecycleBin(); };
    return tools;
}

}  // namespace korvane
