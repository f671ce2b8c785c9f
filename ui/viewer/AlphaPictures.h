#pragma once
// A storyboard that keeps its frames' alpha, for the screen: the sheet as every reader without
// alpha sees it (magenta where alpha is below half), and the frames with their alpha, laid over
// the ground as the export lays shadows and soft edges.
#include <QImage>

namespace korvane {

class CDibImage;

// The picture opaque, its pixels of less than half alpha magenta; as ToImage for one without alpha.
QImage KeyedSheet(const CDibImage& picture);

// A 24-bit picture with an alpha plane as ARGB (straight alpha); null for any other.
QImage AlphaImage(const CDibImage& picture);

}  // namespace korvane
