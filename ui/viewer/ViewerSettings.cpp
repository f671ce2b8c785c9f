/*
 * Maps the viewer's remembered values to and from named QSettings keys, and maintains the
 * recent-files list. Reader and writer must use the same key strings, or a stored value silently
 * falls back to its default. The two list functions only return new lists, so a change lasts only
 * once it is written back.
 */
#include "ui/viewer/ViewerSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace korvane {

namespace {

// toInt gives 0 for a missing or unreadable value, so `ok` decides: a zoom stored as "abc" yields
// the fallback 2, not 0.
int IntOr(const QSettings& settings, const QString& key, int fallback) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

ViewerSettings ReadViewerSettings(QSettings& settings) {
    ViewerSettings values;
    values.background = IntOr(settings, "background", values.background);
    const QColor colour(settings.value("colour").toString());
    if (colour.isValid()) values.colour = colour;
    values.zoom = IntOr(settings, "zoom", values.zoom);
    values.fps = IntOr(settings, "fps", values.fps);
    values.tileOutline = settings.value("tileOutline", values.tileOutline).toBool();
    values.civilizationColours = settings.value("civilizationColours").toString();
    values.lastFolder = settings.value("lastFolder").toString();
    const QStringList recent = settings.value("recentFiles").toStringList();
    // The writer stores the list as given, so the limit is applied here too.
    values.recentFiles = recent.mid(0, kMostRecentFiles);
    return values;
}

void WriteViewerSettings(QSettings& settings, const ViewerSettings& values) {
    settings.setValue("background", values.background);
    settings.setValue("colour", values.colour.name());
    settings.setValue("zoom", values.zoom);
    settings.setValue("fps", values.fps);
    settings.setValue("tileOutline", values.tileOutline);
    settings.setValue("civilizationColours", values.civilizationColours);
    settings.setValue("lastFolder", values.lastFolder);
    settings.setValue("recentFiles", values.recentFiles);
}

QStringList WithRecentFile(QStringList recent, const QString& path) {
    // Removing before prepending keeps a reopened file from appearing twice: A, B, C with C
    // reopened becomes C, A, B.
    recent.removeAll(path);
    recent.prepend(path);
    return recent.mid(0, kMostRecentFiles);
}

QStringList ExistingFiles(const QStringList& recent) {
    QStringList existing;
    for (const QString& path : recent) {
        if (QFileInfo(path).isFile()) existing << path;
    }
    return existing;
}

}  // namespace korvane
