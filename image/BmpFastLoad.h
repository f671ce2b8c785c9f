#pragma once
// Builders read frames by the hundred. These read BMP files with no more work than the file
// needs and give what Load(path, FORMAT_BMP) gives.
#include <cstdint>

namespace korvane {

class CDibImage;

// The width and height the file decodes to, from its headers alone; false when Load would
// fail on it (memory permitting).
bool ReadBmpSize(const char* path, std::int32_t& width, std::int32_t& height);

// Loads the file into `image` with the size, pixels and resolution Load gives. An
// uncompressed 24-bit file is read straight into the image's storage, which is kept from
// the last call when the size is the same; bytes the file lacks are zero, as after Load.
// False, and the image empty, when Load would fail.
bool LoadBmpReusing(const char* path, CDibImage& image);

}  // namespace korvane
