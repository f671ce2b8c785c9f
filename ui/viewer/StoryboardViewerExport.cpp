// "Export unit animation...": the open storyboard as one action of a game unit, made by the
// core that `korvane-cli flc` uses, then opened in the viewer.
#include <QDir>
#include <QFileInfo>

#include "image/FlcAnimation.h"
#include "ui/services/DialogServices.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/ExportUnitDlg.h"
#include "ui/viewer/StoryboardViewer.h"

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
    const QFileInfo open(document_.Path());
    request.initialPath = open.dir().filePath(open.completeBaseName() + ".flc");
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
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(document_.Path()).absoluteFilePath()) {
        return tell("it is the open file, which the unit file would replace");
    }
    auto exported = storyboardToUnit(document_.Picture(), *document_.Grid(), directions, options);
    if (!exported) return tell(QString::fromStdString(exported.error()));
    if (const Status written = WriteFlcFile(ToPath(path), exported->animation); !written) {
        return tell(QString::fromLocal8Bit(written.error().c_str()));
    }
    QStringList notes;
    for (const std::string& warning : exported->warnings) notes << QString::fromStdString(warning);
    const ColourReduction& r = exported->reduction;
    if (!exported->ownPalette && r.reduced > 0) {
        notes << QString("%1 of %2 colours were reduced to the nearest kept colour (mean error %3, largest %4).")
                     .arg(r.reduced)
                     .arg(r.colours)
                     .arg(r.meanError, 0, 'f', 2)
                     .arg(r.largestError, 0, 'f', 2);
    }
    if (!OpenFile(path)) return false;
    if (!notes.isEmpty()) {
        document_.SetNotes(QFileInfo(path).fileName() + ": " + notes.join(" "));
        ShowNotes();
    }
    return true;
}

}  // namespace korvane
