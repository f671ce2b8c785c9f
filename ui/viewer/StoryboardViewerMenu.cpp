// The viewer's File menu: opening, the recent files, saving the current frame.
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <algorithm>
#include <QMenuBar>

#include "image/FormatNames.h"
#include "ui/services/DialogServices.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/RecentFilesMenu.h"
#include "ui/viewer/StoryboardViewer.h"
#include "ui/viewer/UnitFolderDlg.h"
#include "ui/viewer/ViewerControls.h"

namespace korvane {

namespace {

// What "Save frame as..." writes: BMP and GIF, and PNG once the image core knows it.
std::vector<ImageFormat> FrameFormats() {
    // The order counts: it is the order of the filters in the save dialog, so BMP comes first, in
    // step with the default extension set in BrowseSaveFrame.
    std::vector<ImageFormat> formats{FORMAT_BMP, FORMAT_GIF};
    if (FormatFromName("png")) formats.push_back(FORMAT_PNG);
    return formats;
}

}  // namespace

// Creates recentMenu_, which ApplySettings, RememberFile and RecentFiles use without a null check,
// so this has to run before them. The widget must also have its layout by then, because the bar is
// hung on it in the last step.
void StoryboardViewer::BuildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("fileMenu");
    QAction* open = file->addAction("&Open...", this, &StoryboardViewer::Browse);
    open->setObjectName("openAction");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    recentMenu_ = new RecentFilesMenu(file);
    file->addMenu(recentMenu_);
    // Files that have gone since are dropped before the list is shown.
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
        // RememberFile with an empty path only prunes the list, refills the menu and saves;
        // lastFolder stays as it was. The comparison keeps a mere look at the menu from writing
        // the settings.
        if (settings_.recentFiles != ExistingFiles(settings_.recentFiles)) RememberFile({});
    });
    connect(recentMenu_, &RecentFilesMenu::FileChosen, this, [this](const QString& path) { OpenFile(path); });
    file->addSeparator();
    QAction* saveFrame = file->addAction("&Save frame as...", this, &StoryboardViewer::BrowseSaveFrame);
    saveFrame->setObjectName("saveFrameAction");
    QAction* exportUnit = file->addAction("&Export unit animation...", this, &StoryboardViewer::BrowseExportUnit);
    exportUnit->setObjectName("exportUnitAction");
    QAction* unitFolder = file->addAction("Open unit &folder...", this, &StoryboardViewer::OpenUnitFolder);
    unitFolder->setObjectName("unitFolderAction");
    file->addSeparator();
    // The usual keys of a document window, wherever the focus is in it.
    QAction* close = file->addAction("&Close", this, &QWidget::close);
    close->setObjectName("closeAction");
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
    // What the document allows is looked up each time the menu opens, so code that loads or clears
    // a picture need not keep these three actions up to date.
    connect(file, &QMenu::aboutToShow, this, [this, saveFrame, exportUnit, unitFolder] {
        saveFrame->setEnabled(!cellImage_.isNull());
        exportUnit->setEnabled(document_.Grid().has_value());
        unitFolder->setEnabled(document_.IsUnitFile());
    });
    layout()->setMenuBar(bar);
}

QStringList StoryboardViewer::RecentFiles() const { return recentMenu_->Files(); }

void StoryboardViewer::BrowseSaveFrame() {
    // Checked here as well as in the menu, whose enabled state is only as fresh as the last time
    // it was shown.
    if (cellImage_.isNull()) return;
    FileRequest request;
    request.title = "Save frame as";
    QStringList filters;
    for (const ImageFormat format : FrameFormats()) {
        const QString extension = QString::fromLatin1(FormatName(format));
        // A format named bmp gives "BMP (*.bmp *.BMP)"; both spellings are listed for dialogs that
        // match names by case.
        filters << extension.toUpper() + " (*." + extension + " *." + extension.toUpper() + ")";
    }
    request.filter = filters.join(";;");
    request.defaultExtension = "bmp";
    const QFileInfo open(document_.Path());
    // Proposes a name beside the open document. With tank.flc open, a row named N and frame_ 0, it
    // is tank-N-1.bmp: frame_ counts from 0, the name from 1.
    request.initialPath = open.dir().filePath(
        QString("%1-%2-%3.bmp").arg(open.completeBaseName(), controls_->RowName()).arg(frame_ + 1));
    if (const auto chosen = services_.SaveFile(this, request)) SaveFrame(*chosen);
}

// Saves the frame as document_ cuts it out, not cellImage_, which is the picture made for the
// screen. A unit file's sheet is put off until its first frame has been shown, so BuildUnitSheet
// is called first; it returns at once when nothing is pending.
bool StoryboardViewer::SaveFrame(const QString& path) {
    if (!document_.Grid() || cellImage_.isNull()) return false;
    BuildUnitSheet();
    // Gives back false every time, so that a failed step can report and leave in one statement.
    const auto tell = [&](const QString& reason) {
        services_.Inform(this, "Cannot save " + path + ":\n" + reason, kTitle, MessageIcon::Error);
        return false;
    };
    // The ending of the name decides the format, whichever filter was picked in the dialog. A
    // format the image core knows but FrameFormats does not list is refused like an unknown one.
    const auto format = FormatFromPath(ToPath(path));
    const auto formats = FrameFormats();
    if (!format || std::find(formats.begin(), formats.end(), *format) == formats.end()) {
        QStringList names;
        for (const ImageFormat known : formats) names << "." + QString::fromLatin1(FormatName(known));
        return tell("a frame is saved as " + names.join(", ") + "; the name must end in one of them");
    }
    // A current row of -1 becomes row 0; cast as it is, it would turn into 4294967295.
    const auto row = static_cast<std::uint32_t>(std::max(0, CurrentRow()));
    CDibImage frame;
    if (!document_.CutOut(row, static_cast<std::uint32_t>(frame_), frame)) {
        return tell("the frame cannot be cut out of the picture");
    }
    if (!frame.Save(ToPath(path).c_str(), *format)) return tell(QString::fromLocal8Bit(frame.LastError().c_str()));
    return true;
}

}  // namespace korvane

namespace korvane {

// Returns null when no unit file is open or its folder cannot be read. The window deletes itself
// when closed, so a caller must not delete it or keep the pointer past that.
UnitFolderDlg* StoryboardViewer::OpenUnitFolder() {
    if (!document_.IsUnitFile()) return nullptr;
    // A window of the viewer's, not modal: its actions play here while it stays open.
    auto* window = new UnitFolderDlg(services_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Takes the place of the player set in the dialog's constructor, which opens another viewer
    // for each FLC.
    window->SetPlayer([this](const QString& flc) { OpenFile(flc); });
    if (!window->OpenFolder(QFileInfo(document_.Path()).absolutePath())) {
        // The window was never shown, so no close will come to delete it. OpenFolder has already
        // told the user why it failed.
        window->deleteLater();
        return nullptr;
    }
    window->show();
    return window;
}

}  // namespace korvane
