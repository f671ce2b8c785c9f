/*
 * Clamps before calling SetValue, which would otherwise report an error and keep the old value: in
 * 1 to 10, 9 plus 3 gives 10.
 */
#include "ui/widgets/FieldStepping.h"

#include <algorithm>

#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/UpDown.h"

namespace korvane {

void StepField(CEditNumeric& field, int steps) {
    field.SetValue(std::clamp(field.Value() + steps, field.Minimum(), field.Maximum()));
}

void StepWithArrows(CUpDown& arrows, CEditNumeric& field) {
    // With `field` as context object, the connection ends when the field is destroyed, before the
    // captured reference can dangle.
    QObject::connect(&arrows, &CUpDown::stepped, &field, [&field](int steps) { StepField(field, steps); });
}

}  // namespace korvane
