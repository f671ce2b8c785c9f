/*
 * Fills the set of functions behind the launcher's buttons, tying each tool that opens windows to
 * the one set of dialog services passed in.
 */
#include "ui/LauncherTools.h"

#include "ui/AmericanConquestConverterDlg.h"
#include "ui/CossacksConverterDlg.h"
#include "ui/KorvaneDlg.h"
#include "ui/LegionGoldCommand.h"
#include "ui/SingleUnitBuilderDlg.h"
#include "ui/StoryboardViewer.h"
#include "ui/Trash.h"

namespace korvane {

LauncherTools DefaultLauncherTools(DialogServices& services) {
    LauncherTools tools;
    tools.singleUnit = ModalTool<CSingleUnitBuilderDlg>(services);
    tools.cossacks = ModalTool<CCossacksConverterDlg>(services);
    tools.americanConquest = ModalTool<CAmericanConquestDonverter_Dlg>(services);
    tools.multiFigure = ModalTool<KorvaneDlg>(services);
    // The lambda keeps a reference to the services, not a copy, so they must outlive the returned
    // tools.
    tools.legionGold = [&services](QWidget* launcher) { convertLegionGoldFolder(services, launcher); };
    tools.storyboardViewer = [&services](QWidget* launcher) { OpenStoryboardViewer(services, launcher); };
    // The trash environment is looked up at each call, not when the tools are put together.
    tools.emptyTrash = [] { return EmptyUserTrash(TrashEnvironment::OfProcess()); };
    return tools;
}

}  // namespace korvane
