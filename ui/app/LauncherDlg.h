#pragma once
// CLauncherDlg: the launcher, one button per tool. Closing it ends the program.
#include <QDialog>

#include "ui/app/LauncherTools.h"

class QPushButton;

namespace korvane {

class DialogServices;

class CLauncherDlg : public QDialog {
    Q_OBJECT
public:
    CLauncherDlg(DialogServices& services, LauncherTools tools, QWidget* parent = nullptr);

    // The texts of the trash feature.
    static const QString kTrashCaption;
    static const QString kTrashQuestion;
    static const QString kTrashEmptied;

private:
    void ConnectTool(QPushButton& button, const LauncherTools::Tool& tool);
    void OnEmptyTrash();

    DialogServices& services_;
    LauncherTools tools_;
};

}  // namespace korvane
