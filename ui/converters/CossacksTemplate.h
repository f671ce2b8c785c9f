#pragma once
// Template 178: the Cossacks converter.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

enum CossacksControl : int {
    kCossacksConvertButton = 1,
    kCossacksBrowseButton = 1000,
    kCossacksPathText = 1001,
    kCossacksPreview = 1008,
    kCossacksWidthEdit = 1049,
    kCossacksHeightEdit = 1050,
    kCossacksWidthUpDown = 1142,
    kCossacksHeightUpDown = 1143,
};

const DialogTemplate& CossacksTemplate();

}  // namespace korvane
