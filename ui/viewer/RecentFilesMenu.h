#pragma once
// File > Open recent: the files the viewer opened last, the latest first.
#include <QMenu>
#include <QStringList>

namespace korvane {

class RecentFilesMenu : public QMenu {
    Q_OBJECT

public:
    explicit RecentFilesMenu(QWidget* parent = nullptr);
    // One entry per file, numbered from 1; the menu is greyed out while the list is empty.
    void SetFiles(const QStringList& files);
    const QStringList& Files() const { return files_; }

signals:
    void FileChosen(const QString& path);

private:
    QStringList files_;
};

}  // namespace korvane
