#pragma once
// The terrains a unit can be previewed on. Each texture is drawn by Korvane itself from
// noise and waves that repeat every 240 pixels both ways, so it tiles without a seam; the
// same terrain always gives the same pixels.
#include <QImage>
#include <QString>
#include <optional>

namespace korvane {

enum class Terrain { Grass, Plain, Desert, Tundra, Ocean, Shallow };
constexpr int kTerrainCount = 6;
constexpr int kTerrainSize = 240;  // pixels, both ways

// "Grass", "Plain", "Desert", "Tundra", "Ocean", "Shallow".
QString TerrainName(Terrain terrain);
// The terrain of a name as TerrainName gives it, without regard to case.
std::optional<Terrain> TerrainFromName(const QString& name);

// A 240 x 240 picture of 24 bits (QImage::Format_RGB888). Drawing one costs tens of
// milliseconds of noise, so a window draws each terrain once and keeps it.
QImage DrawTerrainTexture(Terrain terrain);

}  // namespace korvane
