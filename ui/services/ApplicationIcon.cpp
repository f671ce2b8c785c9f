#include "ui/services/ApplicationIcon.h"

// The resources are linked from a static library, so they are registered by hand before use.
static void RegisterKorvaneResources() { Q_INIT_RESOURCE(korvane); }

namespace korvane {

QIcon ApplicationIcon() {
    RegisterKorvaneResources();  // registering twice is harmless
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QString(":/korvane/icons/korvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace korvane
