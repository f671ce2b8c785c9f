#pragma once
// What each window keeps of its user's set-up between runs (last folders, sizes, colours,
// formation and figure rows), in the platform's settings store: a file under ~/.config on
// Linux. Never the results of one run: those belong to the unit it was made for.
#include <QSettings>
#include <memory>

namespace korvane {

// The store opened on the group of `window` ("singleUnit", "multiFigure", ...).
std::unique_ptr<QSettings> RememberedSettings(const QString& window);

// The folder to open a file dialog in: the remembered one with its separator, or none.
QString InitialFolder(const QString& folder);

}  // namespace korvane
