/*
 * Builds the launcher window from its template and connects its buttons to the tools handed to the
 * constructor. Controls are found by the ids that the template and this code share, so the dialog
 * knows nothing of how a tool works. A tool that was not supplied leaves its button disabled, and
 * emptying the trash goes through a confirmation first.
 */
#include "ui/app/LauncherDlg.h"

#include <QPushButton>

#include "ui/services/ApplicationIcon.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/app/LauncherTemplate.h"

namespace korvane {

const QString CLauncherDlg::kTrashCaption = "Brannoc's joke feature";
const QString CLauncherDlg::kTrashQuestion =
    "Empty the trash?\n\nEvery file in the trash will be deleted for good; it cannot be brought back.";
const QString CLauncherDlg::kTrashEmptied = "Bringing out garbage...\nRecycle bin emptied!";

CLauncherDlg::CLauncherDlg(DialogServices& services, LauncherTools tools, QWidget* parent)
    : QDialog(parent), services_(services), tools_(std::move(tools)) {
    using Id = LauncherIds;
    // The controls must exist before anything below can bind to them.
    const DialogControls controls = BuildDialog(LauncherTemplate(), *this, services_);
    setWindowIcon(ApplicationIcon());

    // The result is dereferenced at once in the calls below, so each id used there must belong to
    // a push button in LauncherTemplate.
    const auto button = [&controls](int id) { return controls.Bind<QPushButton>(id); };
    ConnectTool(*button(Id::kSingleUnitButton), tools_.singleUnit);
    ConnectTool(*button(Id::kMultiFigureButton), tools_.multiFigure);
    ConnectTool(*button(Id::kCossacksButton), tools_.cossacks);
    ConnectTool(*button(Id::kAmericanConquestButton), tools_.americanConquest);
    ConnectTool(*button(Id::kLegionGoldButton), tools_.legionGold);
    ConnectTool(*button(Id::kStoryboardViewerButton), tools_.storyboardViewer);
    ConnectTool(*button(Id::kUnitFolderButton), tools_.unitFolder);

    auto* trash = controls.Bind<QPushButton>(Id::kEmptyTrashButton);
    // The click is connected even when there is no trash function; the disabled button is what
    // keeps OnEmptyTrash from calling an empty std::function, which would throw.
    trash->setEnabled(static_cast<bool>(tools_.emptyTrash));
    connect(trash, &QPushButton::clicked, this, &CLauncherDlg::OnEmptyTrash);
    connect(controls.Bind<QPushButton>(Id::kExitButton), &QPushButton::clicked, this, &QDialog::reject);
}

// The lambda holds its own copy of the tool and passes the launcher as owner of whatever the tool
// opens. An empty tool gets no connection at all.
void CLauncherDlg::ConnectTool(QPushButton& button, const LauncherTools::Tool& tool) {
    button.setEnabled(static_cast<bool>(tool));
    if (tool) connect(&button, &QPushButton::clicked, this, [this, tool] { tool(this); });
}

void CLauncherDlg::OnEmptyTrash() {
    // Emptying the trash destroys the user's files for good, so it is never done unasked.
    const MessageAnswer answer = services_.Message(
        this,
        MessageRequest{kTrashQuestion, kTrashCaption, MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No});
    // Anything other than an explicit Yes leaves the trash untouched.
    if (answer != MessageAnswer::Yes) return;
    // A trash that could not be emptied completely is left without a word.
    if (tools_.emptyTrash()) services_.Inform(this, kTrashEmptied, kTrashCaption);
}

}  // namespace korvane
