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

namespace korvane {

void StoryboardViewer::BrowseExportUnit() {
    if (!document_.Grid()) return;
    BuildUnitSheet();
    if (document_.Picture().IsEmpty()) return;
    ExportUnitDlg dialog(services_, document_.Grid()->rows, QFileInfo(document_.Path()).absolutePath(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    FileRequest request;
    request.title = "Export unit animation";
    request.filter = "Unit animations (*.flc *.FLC)";
    request.defaultExtension = "flc";
    request.initialPath = FromPath(ConvertedOutputFor(ToPath(document_.Path()), {}, false, ".flc"));
    if (const auto chosen = services_.SaveFile(this, request)) {
        ExportUnitAnimation(*chosen, dialog.Options(), dialog.Directions());
    }
}

bool StoryboardViewer::ExportUnitAnimation(const QString& path, const UnitExportOptions& options,
                                           const UnitDirections& directions) {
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
    auto exported = storyboardToUnit(document_.Picture(), *document_.Grid(), directions, options);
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
