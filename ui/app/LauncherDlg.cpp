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
    BuildDialog(LauncherTemplate(), *this, services_);
    setWindowIcon(ApplicationIcon());

    ConnectTool(kSingleUnitButton, tools_.singleUnit);
    ConnectTool(kMultiFigureButton, tools_.multiFigure);
    ConnectTool(kCossacksButton, tools_.cossacks);
    ConnectTool(kAmericanConquestButton, tools_.americanConquest);
    ConnectTool(kLegionGoldButton, tools_.legionGold);
    ConnectTool(kStoryboardViewerButton, tools_.storyboardViewer);

    auto* trash = Control<QPushButton>(*this, kEmptyTrashButton);
    trash->setEnabled(static_cast<bool>(tools_.emptyTrash));
    connect(trash, &QPushButton::clicked, this, &CLauncherDlg::OnEmptyTrash);
    connect(Control<QPushButton>(*this, kExitButton), &QPushButton::clicked, this, &QDialog::reject);
}

void CLauncherDlg::ConnectTool(int id, const LauncherTools::Tool& tool) {
    auto* button = Control<QPushButton>(*this, id);
    button->setEnabled(static_cast<bool>(tool));
    if (tool) connect(button, &QPushButton::clicked, this, [this, tool] { tool(this); });
}

void CLauncherDlg::OnEmptyTrash() {
    // Emptying the trash destroys the user's files for good, so it is never done unasked.
    const MessageAnswer answer = services_.Message(
        this, MessageRequest{kTrashQuestion, kTrashCaption, MessageIcon::Warning, MessageButtons::YesNo,
                             MessageAnswer::No});
    if (answer != MessageAnswer::Yes) return;
    // A trash that could not be emptied completely is left without a word.
    if (tools_.emptyTrash()) services_.Inform(this, kTrashEmptied, kTrashCaption);
}

}  // namespace korvane
