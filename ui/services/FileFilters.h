#pragma once
// The name patterns of picture formats in a file dialog's filter, from the image core's own
// table of names, in both letter cases.
#include <QString>
#include <initializer_list>

#include "image/Colour.h"

namespace korvane {

// "*.pcx *.PCX *.bmp *.BMP" for {FORMAT_PCX, FORMAT_BMP}.
QString NamePatterns(std::initializer_list<ImageFormat> formats);

}  // namespace korvane
