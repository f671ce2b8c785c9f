// "Export unit animation...": the open storyboard as one action of a game unit, made by the
// core that `korvane-cli flc` uses, then opened in the viewer.
#include <QFileInfo>

#include "image/FileIdentity.h"
#include "image/FlcAnimation.h"
#include "storyboard/ConvertedOutputs.h"
#include "ui/services/DialogServices.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/ExportUnitDlg.h"
#include "ui/viewer/StoryboardViewer.h"
#include "unit/ColourReport.h"
#include "unit/UnitActionSource.h"

namespace korvane {

void StoryboardViewer::BrowseExportUnit() {
    if (!document_.Grid()) return;
    BuildUnitSheet();
    if (document_.Picture().IsEmpty()) return;
    ExportUnitDlg dialog(services_, document_.Grid()->rows, QFileInfo(document_.Path()).absolutePath(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    rendered_ = dialog.Rendered();
    if (roleMarksShown_) {
        document_.SetRoleMarks(dialog.Options().roles);
        ShowFrame(frame_);
    }
    FileRequest request;
    request.title = "Export unit animation";
    request.filter = "Unit animations (*.flc *.FLC)";
    request.defaultExtension = "flc";
    request.initialPath = FromPath(ConvertedOutputFor(ToPath(document_.Path()), {}, false, ".flc"));
    if (const auto chosen = services_.SaveFile(this, request)) {
        ExportUnitAnimation(*chosen, dialog.Options(), dialog.Directions(), dialog.Rendered());
    }
}

bool StoryboardViewer::ExportUnitAnimation(const QString& path, const UnitExportOptions& chosen,
                                           const UnitDirections& directions, const RenderedChoices& rendered) {
    const auto tell = [&](const QString& reason) {
        services_.Inform(this, "Cannot export " + path + ":\n" + reason, kTitle, MessageIcon::Error);
        return false;
    };
    if (!document_.Grid()) return false;
    BuildUnitSheet();
    // By the file system's identity, as the command compares: a link to the open storyboard is
    // the open storyboard.
    if (SameFile(ToPath(path), ToPath(document_.Path())))
        return tell("it is the open file, which the unit file would replace");
    // The open storyboard as the command reads its file: its passes and its anchor by the same core.
    CDibImage picture(document_.Picture(), true, false, true);
    auto action = actionOfStoryboard(picture, *document_.Grid(), directions, rendered);
    if (!action) return tell(QString::fromStdString(action.error()));
    UnitExportOptions options = chosen;
    const auto anchor = anchorFor(action.value(), rendered.anchor, options.roles);
    if (!anchor) return tell(QString::fromStdString(anchor.error()));
    options.anchor = anchor.value();
    auto exported = exportUnitAction(action.value(), options);
    if (!exported) return tell(QString::fromStdString(exported.error()));
    if (const Status written = WriteFlcFile(ToPath(path), exported->animation); !written) {
        return tell(QString::fromLocal8Bit(written.error().c_str()));
    }
    // The storyboard's name is the subject of what became of its colours, as on the command line.
    const QString storyboard = QFileInfo(document_.Path()).fileName();
    const ColourReport colours = reportColours(ToPath(storyboard), exported.value(),
                                               options.reference.empty() ? "" : "the chosen reference palette");
    QStringList notes;
    for (const std::string& warning : exported->warnings) notes << storyboard + ": " + QString::fromStdString(warning);
    for (const std::string& warning : {colours.referenceUnused, colours.reduced}) {
        if (!warning.empty()) notes << FromPath(warning) + '.';
    }
    if (!OpenFile(path)) return false;
    if (!notes.isEmpty()) {
        document_.SetNotes(notes.join(" "));
        ShowNotes();
    }
    return true;
}

}  // namespace korvane
