/*
 * Control numbers shared by the template's table and the dialog class that binds to them.
 */
#pragma once
// Template 178: the Cossacks converter.
#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

// Each number must occur once in the table, since controls are looked up by it.
struct CossacksIds {
    static constexpr int kConvertButton = 1;
    static constexpr int kBrowseButton = 1000;
    static constexpr int kPathText = 1001;
    static constexpr int kPreview = 1008;
    static constexpr int kWidthEdit = 1049;
    static constexpr int kHeightEdit = 1050;
    static constexpr int kWidthUpDown = 1142;
    static constexpr int kHeightUpDown = 1143;
};

const DialogTemplate& CossacksTemplate();

}  // namespace korvane
