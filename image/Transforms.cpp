#include "DibImage.h"
namespace korvane {
bool CDibImage::FlipVertical() { return false; }
bool CDibImage::MirrorHorizontal() { return false; }
bool CDibImage::CutOut(std::int64_t, std::int64_t, std::int64_t, std::int64_t, CDibImage*) { return false; }
}  // namespace korvane
