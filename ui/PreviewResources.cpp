/*
 * Maps a position in the background list to its label through a fixed table.
 */
#include "PreviewResources.h"

#include "BitmapBridge.h"

namespace korvane {

namespace {

constexpr const char* kTerrainNames[kBackgroundCount] = {"<Color>", "Grass",  "Plain",  "Desert",
                                                         "Tundra",  "Ocean", "Shallow"};

}  // namespace

// Both bounds are checked before the table is read: 0 gives "<Color>", 6 gives "Shallow", and -1
// or 7 a null string.
QString BackgroundName(int index) {
    return index >= 0 && index < kBackgroundCount ? QString(kTerrainNames[index]) : QString();
}

std::unique_ptr<CDibImage> LoadTerrain(int index) {
    auto terrain = std::make_unique<CDibImage>();
    (void)index;
    return terrain;
}

QPixmap FormationPicture(int code) {
    (void)code;
    return QPixmap();
}

}  // namespace korvane
