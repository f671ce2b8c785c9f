#pragma once
// The terrains a unit can be previewed on. Each texture is drawn by Korvane itself from
// noise and waves that repeat every 240 pixels both ways, so it tiles without a seam; the
// same terrain always gives the same pixels.
#include <optional>
#include <string_view>

#include "image/DibImage.h"

namespace korvane {

enum class Terrain { Grass, Plain, Desert, Tundra, Ocean, Shallow };
constexpr int kTerrainCount = 6;
constexpr int kTerrainSize = 240;  // pixels, both ways

// "Grass", "Plain", "Desert", "Tundra", "Ocean", "Shallow".
std::string_view TerrainName(Terrain terrain);
// The terrain of a name as TerrainName gives it, without regard to case.
std::optional<Terrain> TerrainFromName(std::string_view name);

// Makes `texture` a 240 x 240 picture of 24 bits of the terrain; false, with the picture
// empty, when it cannot be allocated. Drawing one costs tens of milliseconds of noise, so a
// window draws each terrain once and keeps it.
bool DrawTerrainTexture(Terrain terrain, CDibImage& texture);

}  // namespace korvane
