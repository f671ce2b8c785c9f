#pragma once
// Labels that show a value: what they show is also what a screen reader reads after the
// label's name, and a one-line label keeps its text on one line whatever the text becomes.
#include <QString>

class QLabel;

namespace korvane {

// Shows `text`; `full` (the whole path behind a file name, say) goes to the tooltip and to
// assistive technology, `text` itself when `full` is empty.
void ShowValue(QLabel& label, const QString& text, const QString& full = {});

// A label one line high whose text needs more room grows to the right, as far as the next
// control beside it or the edge of its window, so a caption or a value is never cut in two.
// A label a layout places is left to the layout.
void FitOneLine(QLabel& label);

}  // namespace korvane
