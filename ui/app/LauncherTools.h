#pragma once
// What the launcher's buttons run. Each tool gets the launcher as the owner of the windows
// it opens, runs to its end and keeps nothing; a tool left empty keeps its button disabled.
#include <Qt>
#include <functional>

class QWidget;

namespace korvane {

class DialogServices;

struct LauncherTools {
    using Tool = std::function<void(QWidget* launcher)>;
    Tool singleUnit;
    Tool multiFigure;
    Tool cossacks;
    Tool americanConquest;
    Tool legionGold;
    Tool storyboardViewer;  // modeless: the button opens a window of its own and returns at once
    Tool unitFolder;
    // Empties the user's trash; true when nothing was left behind.
    std::function<bool()> emptyTrash;
};

// The tools of this build, on the user's real trash.
LauncherTools DefaultLauncherTools(DialogServices& services);

// Runs a tool dialog modally and destroys it, so a dialog opened again starts afresh. It blocks
// the launcher only: a storyboard open in the viewer can still be played beside it.
template <class Dialog>
LauncherTools::Tool ModalTool(DialogServices& services) {
    return [&services](QWidget* launcher) {
        Dialog dialog(services, launcher);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.exec();
    };
}

}  // namespace korvane
