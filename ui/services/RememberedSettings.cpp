#include "ui/services/RememberedSettings.h"

namespace korvane {

std::unique_ptr<QSettings> RememberedSettings(const QString& window) {
    // Named here rather than taken from the application, so the tests, which run under another
    // program name, read and write the same keys (in a scratch location of their own).
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Korvane", "Korvane");
    settings->beginGroup(window);
    return settings;
}

QString InitialFolder(const QString& folder) { return folder.isEmpty() ? QString() : folder + '/'; }

}  // namespace korvane
