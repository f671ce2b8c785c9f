#pragma once
// What the storyboard viewer remembers between runs, kept in its group of the remembered
// settings ("viewer", the group it has always had, so what users remembered stays theirs).
#include <QColor>
#include <QString>
#include <QStringList>

class QSettings;

namespace korvane {

constexpr int kMostRecentFiles = 8;

struct ViewerSettings {
    int background = 0;  // 0: the colour; 1 and on: the terrains in their list's order
    QColor colour{0, 128, 128};
    int zoom = 2;
    int fps = 10;
    bool tileOutline = false;
    // A built-in ramp's name, the path of a loaded palette, or empty for the file's own colours.
    QString civilizationColours;
    QString lastFolder;
    QStringList recentFiles;  // the latest first
};

// `settings` is opened on the viewer's group. Values the settings do not hold, or hold in a form that cannot be read,
// keep their defaults; ranges are the controls' business.
ViewerSettings ReadViewerSettings(QSettings& settings);
void WriteViewerSettings(QSettings& settings, const ViewerSettings& values);

// `recent` with `path` in front, once, and at most kMostRecentFiles entries.
QStringList WithRecentFile(QStringList recent, const QString& path);
// The entries of `recent` that still name a file.
QStringList ExistingFiles(const QStringList& recent);

}  // namespace korvane
