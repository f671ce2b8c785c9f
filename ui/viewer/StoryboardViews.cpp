/*
 * Paints a storyboard's sheet and a single frame of it, and cuts a frame with clear pixels out of
 * a sheet. The setters store what they are given and ask for a repaint; paintEvent then works out
 * every position from the stored state and the widget's present size. A new sheet drops the
 * outlined cell, so the cell has to be set after the sheet. In the frame view, whatever changes
 * the space needed also calls updateGeometry, because the size hints are computed from the frame,
 * its offset, the tile outline and the zoom.
 */
#include "ui/viewer/StoryboardViews.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "unit/UnitPalette.h"

namespace korvane {

SheetView::SheetView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void SheetView::SetSheet(const QImage& sheet) {
    sheet_ = QPixmap::fromImage(sheet);
    cell_ = QRect();
    // Run again with the same mode so that at 1:1 the widget takes the size of the new sheet.
    SetFitted(fitted_);
}

void SheetView::SetFitted(bool fitted) {
    fitted_ = fitted;
    if (!fitted_) resize(sheet_.size());
    updateGeometry();
    update();
}

void SheetView::SetCurrentCell(const QRect& cell) {
    cell_ = cell;
    update();
}

QSize SheetView::sizeHint() const { return fitted_ ? QSize(320, 240) : sheet_.size(); }

// Where the sheet lands in the widget. Fitted, a sheet of 800 x 400 in a widget of 400 x 400 is
// scaled to 400 x 200 and placed at (0, 100).
QRect SheetView::TargetRect() const {
    if (sheet_.isNull()) return {};
    if (!fitted_) return QRect(QPoint(0, 0), sheet_.size());
    const QSize scaled = sheet_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

void SheetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (sheet_.isNull()) return;
    const QRect target = TargetRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(target, sheet_);
    if (cell_.isEmpty()) return;
    // Each axis has its own factor, since the fitted size is rounded to whole pixels. The outline
    // runs one sheet pixel outside the cell: at factor 2 with the target at 0, a cell at x 64 and
    // 32 wide is outlined from 126, 68 wide.
    const double sx = double(target.width()) / sheet_.width(), sy = double(target.height()) / sheet_.height();
    const QRectF outline(target.left() + (cell_.left() - 1) * sx, target.top() + (cell_.top() - 1) * sy,
                         (cell_.width() + 2) * sx, (cell_.height() + 2) * sy);
    painter.setPen(QPen(QColor(255, 220, 0), 2));
    painter.drawRect(outline);
}

FrameView::FrameView(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

// No offset and an offset of (0, 0) differ: the first centres the frame in the view, the second
// puts its top left corner on the tile's centre.
void FrameView::SetFrame(const QImage& frame, std::optional<QPoint> offsetFromTileCentre) {
    frame_ = frame;
    offset_ = offsetFromTileCentre;
    updateGeometry();
    update();
}

void FrameView::SetTileOutline(const QImage& outline) {
    outline_ = outline;
    updateGeometry();
    update();
}

void FrameView::SetZoom(int zoom) {
    zoom_ = zoom;
    updateGeometry();
    update();
}

void FrameView::SetBackground(const QColor& colour) {
    colour_ = colour;
    // paintEvent prefers a texture to the colour, so the old one must go for the colour to show.
    tile_ = QPixmap();
    update();
}

void FrameView::SetBackground(const QPixmap& tile) {
    tile_ = tile;
    update();
}

QSize FrameView::sizeHint() const { return minimumSizeHint().expandedTo(QSize(120, 120)) + QSize(16, 16); }

QSize FrameView::minimumSizeHint() const {
    QSize needed = frame_.size() * zoom_;
    if (offset_) {
        // Twice the farthest reach from the tile's centre, so that nothing is ever cut off.
        const int right = std::max(std::abs(offset_->x()), std::abs(offset_->x() + frame_.width()));
        const int down = std::max(std::abs(offset_->y()), std::abs(offset_->y() + frame_.height()));
        // The tile's centre is the middle of the view, so the farther side counts twice. A frame
        // of 40 x 50 at (-20, -30) reaches 20 across and 30 down, which needs 40 x 60 before the
        // zoom.
        needed = QSize(2 * right, 2 * down) * zoom_;
    }
    if (!outline_.isNull()) needed = needed.expandedTo((outline_.size() + QSize(2, 2)) * zoom_);
    return needed;
}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (tile_.isNull()) {
        painter.fillRect(rect(), colour_);
    } else {
        painter.fillRect(rect(), QBrush(tile_));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QSize size = frame_.size() * zoom_;
    QPoint tileCentre(width() / 2, height() / 2);
    QPoint corner = tileCentre;
    if (offset_) {
        corner += *offset_ * zoom_;
    } else {
        // A frame that is its own canvas is centred in the view, and its centre pixel stands
        // on the tile.
        corner = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
        // Counted in whole frame pixels to keep the outline on the frame's pixel grid. A 9 x 9
        // frame at zoom 3 in a view 100 wide starts at 36, so the tile's centre is at 36 + 4 * 3 =
        // 48.
        if (!frame_.isNull()) tileCentre = corner + QPoint(frame_.width() / 2, frame_.height() / 2) * zoom_;
    }
    if (!outline_.isNull()) {
        // Drawn before the frame, which therefore covers it.
        const QPoint outlineCorner = tileCentre - QPoint(outline_.width() / 2, outline_.height() / 2) * zoom_;
        painter.drawImage(QRect(outlineCorner, outline_.size() * zoom_), outline_);
    }
    if (!frame_.isNull()) painter.drawImage(QRect(corner, size), frame_);
}

// The conversion to ARGB32 comes first, so that a line can be read as QRgb and a pixel can hold
// transparency. A null cell copies the whole sheet, as QImage::copy does.
QImage SeeThroughCell(const QImage& sheet, const QRect& cell) {
    QImage frame = sheet.copy(cell).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (isSeeThroughColour(MakeColour(qRed(line[x]), qGreen(line[x]), qBlue(line[x])))) line[x] = 0;
        }
    }
    return frame;
}

}  // namespace korvane
