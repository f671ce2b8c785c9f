#include "ui/viewer/RecentFilesMenu.h"

namespace korvane {

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu("Open &recent", parent) {
    setObjectName("recentFilesMenu");
    SetFiles({});
}

void RecentFilesMenu::SetFiles(const QStringList& files) {
    files_ = files;
    clear();
    for (int i = 0; i < files_.size(); ++i) {
        const QString path = files_[i];
        // A path may hold '&', which a menu would take for a mnemonic.
        QAction* action = addAction(QString("&%1 %2").arg(i + 1).arg(QString(path).replace('&', "&&")));
        action->setObjectName(QString("recentFile%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path] { emit FileChosen(path); });
    }
    setEnabled(!files_.isEmpty());
}

}  // namespace korvane
