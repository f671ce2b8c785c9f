#include "DibImage.h"
namespace korvane {
bool CDibImage::Rescale(std::int32_t, std::int32_t, bool) { return false; }
}  // namespace korvane
