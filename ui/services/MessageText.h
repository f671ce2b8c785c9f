#pragma once
// How a message box lays out a text that holds paths.
#include <QString>

namespace korvane {

// `text` as a message box should wrap it: a word that holds a path may break after any of its
// separators but nowhere inside a name (not at a hyphen of "Knight-archer.bmp"). Only
// invisible characters are added; what a reader sees is unchanged.
QString WrapPathsAtSeparators(const QString& text);

}  // namespace korvane
