#pragma once
// The two pictures of the storyboard viewer: the whole sheet, and the current frame played
// over its background. Both draw pixels as they are, never smoothed.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <optional>

namespace korvane {

// The whole sheet, fitted into the widget (aspect kept) or at 1:1, with the current cell
// outlined.
class SheetView : public QWidget {
    Q_OBJECT

public:
    explicit SheetView(QWidget* parent = nullptr);
    void SetSheet(const QImage& sheet);
    void SetFitted(bool fitted);
    void SetCurrentCell(const QRect& cell);  // in sheet pixels; empty: none
    bool IsFitted() const { return fitted_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TargetRect() const;
    QPixmap sheet_;
    QRect cell_;
    bool fitted_ = true;
};

// One frame, magenta see-through, enlarged by a whole factor over a colour or a tiled texture.
// The frame stands on a map tile in the middle of the view, where the game puts it; the
// tile's outline can be drawn on the ground beneath it.
class FrameView : public QWidget {
    Q_OBJECT

public:
    explicit FrameView(QWidget* parent = nullptr);
    // ARGB, see-through pixels already clear; without an offset the frame is centred on the tile.
    void SetFrame(const QImage& frame, std::optional<QPoint> offsetFromTileCentre = std::nullopt);
    void SetTileOutline(const QImage& outline);  // null: none
    void SetZoom(int zoom);
    void SetBackground(const QColor& colour);
    void SetBackground(const QPixmap& tile);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;  // the zoomed frame: never cut off

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    std::optional<QPoint> offset_;
    QImage outline_;
    int zoom_ = 1;
    QColor colour_{0, 128, 128};
    QPixmap tile_;
};

// The cell at `cell` of `sheet` as ARGB, its magenta pixels made see-through.
QImage SeeThroughCell(const QImage& sheet, const QRect& cell);

}  // namespace korvane
