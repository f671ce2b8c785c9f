#include "ui/multifigure/FormationPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "formation/FormationComposer.h"

namespace korvane {

namespace {

// The front view is the view the dialog's preview opens with.
constexpr std::int32_t kFrontView = 0;
// Formations with few figures are not blown up beyond this many pixels per screen pixel,
// so neighbouring pictures look alike in density.
constexpr double kMaxScale = 1.2;

const QColor kMarkerFill(46, 92, 160);
const QColor kMarkerEdge(18, 38, 76);
const QColor kNumber(255, 255, 255);

// The projection works in whole pixels; measured on a formation this many times larger, its
// truncation no longer shifts figures that stand in line.
constexpr std::int32_t kMagnify = 1000;

// Screen offsets (x right, y down) of the figures in the front view, magnified.
std::vector<QPoint> FrontView(Formation formation) {
    const FormationPlacement placement = placeFormation(formation, Spreading::Normal, Spreading::Normal);
    std::vector<QPoint> points;
    for (std::int32_t k = 0; k < placement.figureCount; ++k) {
        FigureSettings figure;
        figure.positionX = placement.positionX[k] * kMagnify;
        figure.positionY = placement.positionY[k] * kMagnify;
        const ScreenOffset offset = CFormationComposer::projectFigure(figure, kFrontView, 0);
        points.emplace_back(offset.x, -offset.y);
    }
    return points;
}

}  // namespace

int FormationMarkerRadius(QSize size, const QFont& font) {
    const QFontMetrics metrics(font);
    const int forText = (std::max(metrics.height(), metrics.horizontalAdvance(QStringLiteral("8")) * 2) + 3) / 2;
    return std::max(forText, std::min(size.width(), size.height()) / 10);
}

std::vector<QPoint> FormationMarkerCentres(Formation formation, QSize size, int markerRadius) {
    const std::vector<QPoint> points = FrontView(formation);
    if (points.empty()) return {};
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    int top = left, bottom = right;
    for (const QPoint& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double roomX = size.width() - 2.0 * (markerRadius + 1);
    const double roomY = size.height() - 2.0 * (markerRadius + 1);
    double scale = kMaxScale / kMagnify;
    if (right > left) scale = std::min(scale, roomX / (right - left));
    if (bottom > top) scale = std::min(scale, roomY / (bottom - top));
    scale = std::max(scale, 0.0);
    const double midX = (left + right) / 2.0;
    const double midY = (top + bottom) / 2.0;
    std::vector<QPoint> centres;
    for (const QPoint& p : points) {
        centres.emplace_back(size.width() / 2 + static_cast<int>(std::lround((p.x() - midX) * scale)),
                             size.height() / 2 + static_cast<int>(std::lround((p.y() - midY) * scale)));
    }
    return centres;
}

QImage DrawFormationPicture(Formation formation, QSize size, const QFont& font) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return picture;
    picture.fill(Qt::transparent);
    const int radius = FormationMarkerRadius(size, font);
    const std::vector<QPoint> centres = FormationMarkerCentres(formation, size, radius);

    // Farther figures first, so a nearer marker covers one behind it.
    std::vector<std::size_t> order(centres.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return centres[a].y() < centres[b].y(); });

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    for (const std::size_t k : order) {
        const QRect box(centres[k].x() - radius, centres[k].y() - radius, 2 * radius + 1, 2 * radius + 1);
        painter.setPen(QPen(kMarkerEdge, 1.5));
        painter.setBrush(kMarkerFill);
        painter.drawEllipse(box);
        painter.setPen(kNumber);
        painter.drawText(box, Qt::AlignCenter, QString::number(k + 1));
    }
    return picture;
}

}  // namespace korvane
