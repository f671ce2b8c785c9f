/*
 * Runs a batch conversion from a single file choice: the file's folder goes to the converter, and
 * the report that comes back is turned into message boxes. The work is done within the call, which
 * returns once the last box has been answered.
 */
#include "LegionGoldCommand.h"

#include <QApplication>
#include <QFile>

#include "DialogServices.h"
#include "LegionGoldConverter.h"

namespace korvane {
namespace {

// More lines than this would make a box taller than the screen.
constexpr std::size_t kListedSkips = 20;

}  // namespace

// Without a slash lastIndexOf gives -1, so left(0) yields an empty string; "/a/b.x" has its last
// slash at 2 and yields "/a/".
QString FolderOfChosenFile(const QString& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

QString SkippedFilesText(const ConversionReport& report) {
    QString text = report.skipped.size() == 1 ? QString("1 file was skipped:\n")
                                              : QString("%1 files were skipped:\n").arg(report.skipped.size());
    // Both values go into one arg() call, so a "%1" or "%2" inside a file name is not taken for a
    // placeholder.
    for (std::size_t i = 0; i < report.skipped.size() && i < kListedSkips; ++i)
        text += QString("\n%1: %2").arg(QFile::decodeName(report.skipped[i].path.c_str()),
                                        QString::fromStdString(report.skipped[i].reason));
    // With 23 skipped files, 20 are listed and this line says "... and 3 more."; with exactly 20
    // it is left out.
    if (report.skipped.size() > kListedSkips)
        text += QString("\n... and %1 more.").arg(report.skipped.size() - kListedSkips);
    return text;
}

void convertLegionGoldFolder(DialogServices& services, QWidget* launcher) {
    const std::optional<QString> chosen = services.OpenFile(launcher, FileRequest{});
    if (!chosen) return;

    LegionGoldParameters parameters;
    parameters.folder = QFile::encodeName(FolderOfChosenFile(*chosen)).toStdString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConversionReport report = convertLegionGoldBatch(parameters);
    // Restored before any box opens, so the user does not answer under a wait cursor.
    QApplication::restoreOverrideCursor();

    if (report.AnySkipped()) services.Inform(launcher, SkippedFilesText(report), "Finished", MessageIcon::Warning);
    services.Inform(launcher, "Done!", "Finished");
}

}  // namespace korvane
