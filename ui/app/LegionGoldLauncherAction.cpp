/*
 * Carries out a folder conversion from the launcher, from the file choice to the closing message.
 * The converter's report decides what the user sees: a lone warning when there was nothing to
 * convert, otherwise an optional warning about skipped files followed by the closing message.
 */
#include "ui/app/LegionGoldLauncherAction.h"

#include <QApplication>

#include "ui/services/DialogServices.h"
#include "ui/services/PathConversion.h"
#include "converters/LegionGoldConverter.h"

namespace korvane {

// When there is no slash, lastIndexOf returns -1 and left(0) is empty; for "/a/b.x" it returns 2
// and the result is "/a/".
QString FolderOfChosenFile(const QString& path) { return path.left(path.lastIndexOf('/') + 1); }

void convertLegionGoldFolder(DialogServices& services, QWidget* launcher) {
    const std::optional<QString> chosen = services.OpenFile(launcher, FileRequest{});
    // A cancelled file choice ends the command silently.
    if (!chosen) return;

    LegionGoldParameters parameters;
    parameters.folder = ToPath(FolderOfChosenFile(*chosen));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConversionReport report = convertLegionGoldBatch(parameters);
    // Each override needs its own restore, and it comes before the boxes so that they appear with
    // the normal cursor.
    QApplication::restoreOverrideCursor();

    if (!report.nothingFound.empty()) {
        services.Inform(launcher, "Nothing to convert: " + FromPath(report.nothingFound) + '.', "Finished",
                        MessageIcon::Warning);
        // Leaves here so that "Done!" does not follow a run that converted nothing.
        return;
    }
    if (report.AnySkipped()) {
        const SkippedFilesText skipped = DescribeSkippedFiles(report);
        MessageRequest message{skipped.summary, "Finished", MessageIcon::Warning};
        message.details = skipped.details;
        services.Message(launcher, message);
    }
    services.Inform(launcher, "Done!", "Finished");
}

}  // namespace korvane
