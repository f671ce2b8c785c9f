#pragma once
// The pictures the multi-figure dialog shows from its resources: the formation pictures
// above the formation buttons and the terrains behind the preview.
#include <QPixmap>
#include <QString>
#include <memory>

#include "DibImage.h"

namespace korvane {

// "<Color>" and the six terrains, in the order of the background list.
constexpr int kBackgroundCount = 7;
// "Grass", "Plain", "Desert", "Tundra", "Ocean", "Shallow" for 1..6.
QString BackgroundName(int index);
// The 240 x 240 terrain of list position 1..6; empty when its resource cannot be read.
std::unique_ptr<CDibImage> LoadTerrain(int index);

// The picture of a formation (code 0..20); null when there is none.
QPixmap FormationPicture(int code);

}  // namespace korvane
