#pragma once
// Drop-down lists as screen readers and driving tools see them.
//
// On Linux, Qt names a drop-down list after its current entry and leaves the label to a
// relation, so "Figure 3 Turn" could not be found by its name, and two lists showing "None"
// looked alike. Installed once the application exists, this gives every drop-down list its own
// accessible name, with the current entry as its value.
namespace korvane {

void InstallComboBoxAccessibility();

}  // namespace korvane
