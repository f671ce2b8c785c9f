#pragma once
// The arrows beside a numeric field: each step moves the value by one, within the field's
// range, and the field reports the change as it reports one typed in.
namespace korvane {

class CEditNumeric;
class CUpDown;

// Moves `field` by `steps`; a value outside the range (one being typed) comes back to the
// nearer end.
void StepField(CEditNumeric& field, int steps);

// Each step of `arrows` steps `field`.
void StepWithArrows(CUpDown& arrows, CEditNumeric& field);

}  // namespace korvane
