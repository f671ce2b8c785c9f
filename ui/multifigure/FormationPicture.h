#pragma once
// The small picture above each formation button: the figures of the formation at the normal
// spreading, seen from the front as the unit's S view shows them, each a round marker with
// its figure number. Drawn from the formation catalogue, so it always agrees with the
// positions the button writes.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <vector>

#include "formation/FormationCatalogue.h"

namespace korvane {

// Centres of the markers of figures 1..n in a picture of `size` pixels, with markers of
// `markerRadius`: the formation is scaled to fill the picture, centred, without distortion.
std::vector<QPoint> FormationMarkerCentres(Formation formation, QSize size, int markerRadius);

// The radius of the markers in a picture of `size` whose numbers are written in `font`:
// large enough for a number of that font.
int FormationMarkerRadius(QSize size, const QFont& font);

// The picture on a transparent background; the numbers are written in `font`.
QImage DrawFormationPicture(Formation formation, QSize size, const QFont& font);

}  // namespace korvane
