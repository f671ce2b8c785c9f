/*
 * Looks the slider's position up in a table of compass names; a position outside 0 to 7 gives an
 * empty string instead of reading past the table.
 */
#include "ui/multifigure/OrientationSliderCtrl.h"

#include <iterator>

namespace korvane {

COrientationSliderCtrl::COrientationSliderCtrl(QWidget* parent) : CRoundSliderCtrl(parent) {}

QString COrientationSliderCtrl::GetText() const {
    static const char* const kNames[] = {"W", "NW", "N", "NE", "E", "SE", "S", "SW"};
    const int position = value();
    if (position < 0 || position >= static_cast<int>(std::size(kNames))) return {};
    return QString::fromLatin1(kNames[position]);
}

}  // namespace korvane
