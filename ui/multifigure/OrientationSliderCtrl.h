#pragma once
// COrientationSliderCtrl: the round slider of a view direction. Its text is the compass name
// of the position: 0 "W", 1 "NW", 2 "N", 3 "NE", 4 "E", 5 "SE", 6 "S", 7 "SW", anything else
// empty. With the range 0 to 7 and the zero angle 270, every name stands where a compass
// shows it (W at the left, N at the top).
#include "ui/widgets/RoundSliderCtrl.h"

namespace korvane {

class COrientationSliderCtrl : public CRoundSliderCtrl {
    Q_OBJECT
public:
    explicit COrientationSliderCtrl(QWidget* parent = nullptr);

    QString GetText() const override;
};

}  // namespace korvane
