/*
 * Turns mouse, key and wheel input into positions of the slider and paints the dial. The mouse
 * handlers go through SetPosFromPoint, the stepping keys and the wheel through Wrapped and StepTo,
 * and both paths report with PostScroll after the value is set. RecalcGeometry sets the centre,
 * the groove radius and the mask; hit testing and painting share the centre, so it must have run
 * for the current size before either. dragging_ holds from press to release and also selects the
 * knob's shading. paintEvent builds the dial in an off-screen image and copies it to the widget
 * last.
 */
#include "ui/widgets/RoundSliderCtrl.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/widgets/RoundSliderMath.h"

namespace korvane {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kWheelNotch = 120;  // eighths of a degree per notch of a common wheel

// Points outside the image are dropped, so a ring that runs past the edge is cut off there instead
// of reaching setPixel with bad coordinates.
void Plot(QImage& image, int x, int y, QRgb colour) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixel(x, y, colour);
}

// The eight mirror images of one circle step around (cx, cy), each with its offset.
template <class PlotPoint>
void ForEachMirror(const CircleStep& step, PlotPoint plot) {
    const int x = step.x;
    const int y = step.y;
    // Where y is 0 or equals x, some mirror images coincide: the step (5, 0) gives four points,
    // each twice. The plot must therefore bear being called again for the same offset.
    const int offsets[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
    for (const auto& o : offsets) plot(o[0], o[1]);
}

// A one-pixel ring blending `upperLeft` into `lowerRight` around its circumference.
void DrawShadedCircle(QImage& image, int cx, int cy, int radius, QColor upperLeft, QColor lowerRight) {
    // A negative radius yields no steps, so on a very small dial the inner rings are left out.
    for (const CircleStep& step : MidpointCircleSteps(radius)) {
        ForEachMirror(step, [&](int px, int py) {
            const double t = ShadeWeight(px, py);
            // A weight of 1 gives a, 0 gives b, and the result is cut to a whole number: 200 and
            // 100 at 0.25 give 125.
            const auto blend = [t](int a, int b) { return static_cast<int>(a * t + b * (1 - t)); };
            Plot(image, cx + px, cy + py,
                 qRgb(blend(upperLeft.red(), lowerRight.red()), blend(upperLeft.green(), lowerRight.green()),
                      blend(upperLeft.blue(), lowerRight.blue())));
        });
    }
}

// The focus mark: a ring of which every other step is drawn, starting with the first.
void DrawDottedCircle(QImage& image, int cx, int cy, int radius, QRgb colour) {
    const std::vector<CircleStep> steps = MidpointCircleSteps(radius);
    for (std::size_t i = 0; i < steps.size(); i += 2)
        ForEachMirror(steps[i], [&](int px, int py) { Plot(image, cx + px, cy + py, colour); });
}

}  // namespace

CRoundSliderCtrl::CRoundSliderCtrl(QWidget* parent) : QAbstractSlider(parent) {
    setRange(0, 359);
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    RecalcGeometry();
}

void CRoundSliderCtrl::SetFormat(const QString& format) { format_ = format; }
QString CRoundSliderCtrl::GetFormat() const { return format_; }
QString CRoundSliderCtrl::GetText() const {
    return QString::asprintf(format_.toUtf8().constData(), static_cast<long>(value()));
}
void CRoundSliderCtrl::SetKnobRadius(int radius) { knobRadius_ = radius; }
int CRoundSliderCtrl::GetKnobRadius() const { return knobRadius_; }
void CRoundSliderCtrl::SetZero(int degrees) { zeroAngle_ = degrees; }
int CRoundSliderCtrl::GetZero() const { return zeroAngle_; }
void CRoundSliderCtrl::SetInverted(bool inverted) { inverted_ = inverted; }
bool CRoundSliderCtrl::GetInverted() const { return inverted_; }

QSize CRoundSliderCtrl::sizeHint() const { return {48, 48}; }
QSize CRoundSliderCtrl::minimumSizeHint() const { return {2 * knobRadius_ + 4, 2 * knobRadius_ + 4}; }

void CRoundSliderCtrl::RecalcGeometry() {
    const QRect client = rect();
    const int s = std::min(client.width(), client.height());
    centerX_ = (s + client.left()) / 2;
    centerY_ = (client.top() + s) / 2;
    // Leaves room for the knob outside the groove: a 48 x 48 widget with knob radius 7 has its
    // centre at (24, 24) and a groove radius of 16. A new knob radius reaches this value only at
    // the next call.
    radius_ = s / 2 - knobRadius_ - 1;
    clearMask();
    if (s > 0) setMask(QRegion(client.left(), client.top(), s, s, QRegion::Ellipse));
}

bool CRoundSliderCtrl::SetPosFromPoint(const QPoint& point) {
    const double angle = RoundSliderPointAngle(point.x() - centerX_, point.y() - centerY_, inverted_);
    // The clamp is needed because rounding just short of a full turn can give maximum() + 1.
    const int position = std::clamp(RoundSliderPositionFromAngle(angle, minimum(), maximum(), zeroAngle_), minimum(),
                                    maximum());
    // The result tells the mouse handlers whether to report, so a move within one sector posts
    // nothing.
    if (position == value()) return false;
    setValue(position);
    return true;
}

void CRoundSliderCtrl::PostScroll(int code) {
    if (!parentWidget()) return;
    // Read now and captured by value: several reports queued before the first is delivered still
    // carry their own positions.
    const int position = value();
    // Queued like a posted message: the listener runs once this event has been handled, and
    // never after the control is gone.
    QMetaObject::invokeMethod(
        this, [this, code, position] { emit scrollReported(code, position); }, Qt::QueuedConnection);
}

void CRoundSliderCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractSlider::resizeEvent(event);
    RecalcGeometry();
}

void CRoundSliderCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragging_) {
        QAbstractSlider::mousePressEvent(event);
        return;
    }
    // Qt keeps sending the mouse to the widget the button went down on until it comes up,
    // which is the capture a drag needs.
    dragging_ = true;
    changedWhileDragging_ = false;
    setFocus(Qt::MouseFocusReason);
    if (SetPosFromPoint(event->position().toPoint())) {
        changedWhileDragging_ = true;
        PostScroll(ThumbTrack);
    }
    // Repaints even when the position stayed, because the knob now has to look pressed.
    repaint();
    event->accept();
}

void CRoundSliderCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QAbstractSlider::mouseMoveEvent(event);
        return;
    }
    if (SetPosFromPoint(event->position().toPoint())) {
        changedWhileDragging_ = true;
        PostScroll(ThumbTrack);
        repaint();
    }
    event->accept();
}

void CRoundSliderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        QAbstractSlider::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the position is set, so a repaint set off by the change already shows the
    // knob released.
    dragging_ = false;
    if (SetPosFromPoint(event->position().toPoint())) {
        // Posted ahead of ThumbPosition, so a listener hears of the last movement before the end
        // of the drag.
        PostScroll(ThumbTrack);
        changedWhileDragging_ = true;
    }
    if (changedWhileDragging_) {
        PostScroll(ThumbPosition);
        changedWhileDragging_ = false;
    }
    repaint();
    event->accept();
}

int CRoundSliderCtrl::Wrapped(long long position) const {
    const long long count = static_cast<long long>(maximum()) - minimum() + 1;
    if (count <= 0) return minimum();
    // The remainder of a negative number is negative in C++, hence the added count and the second
    // remainder. In 0 to 359, -5 becomes -5 + 360 = 355, and 365 becomes 5. The 64-bit sums keep
    // steps near the ends of the int range from overflowing.
    const long long offset = ((position - minimum()) % count + count) % count;
    return static_cast<int>(minimum() + offset);
}

void CRoundSliderCtrl::StepTo(int position, int code) {
    // The value goes first because PostScroll reads it. Unlike the mouse path, this reports even
    // if the value stays, as it does in a range of one position.
    setValue(position);
    repaint();
    PostScroll(code);
}

void CRoundSliderCtrl::keyPressEvent(QKeyEvent* event) {
    const long long position = value();
    switch (event->key()) {
        case Qt::Key_PageUp: StepTo(Wrapped(position - pageStep()), PageUp); break;
        case Qt::Key_PageDown: StepTo(Wrapped(position + pageStep()), PageDown); break;
        case Qt::Key_Left:
        case Qt::Key_Up: StepTo(Wrapped(position - singleStep()), LineUp); break;
        case Qt::Key_Right:
        case Qt::Key_Down: StepTo(Wrapped(position + singleStep()), LineDown); break;
        case Qt::Key_Home:
        // Accepted without a move; passed on, they would make QAbstractSlider jump to an end of
        // the range.
        case Qt::Key_End: break;
        default: QAbstractSlider::keyPressEvent(event); return;
    }
    event->accept();
}

void CRoundSliderCtrl::keyReleaseEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // A held key repeats its press, but it is let go only once.
            if (!event->isAutoRepeat()) PostScroll(EndScroll);
            break;
        case Qt::Key_Home:
        case Qt::Key_End: break;
        default: QAbstractSlider::keyReleaseEvent(event); return;
    }
    event->accept();
}

void CRoundSliderCtrl::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Fine-grained wheels and touch pads send parts of a notch; they add up to whole ones.
    wheelRemainder_ += delta.y() != 0 ? delta.y() : delta.x();
    // Division cuts towards zero and the remainder keeps its sign, so both directions add up
    // alike. Three deltas of 50 give no notch at 50 and 100, then one at 150, with 30 carried
    // over.
    const int notches = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= notches * kWheelNotch;
    if (notches != 0) {
        const int code = notches > 0 ? LineUp : LineDown;
        const long long step = notches > 0 ? -singleStep() : singleStep();
        // One step and one report per notch, each starting from the value the last one left, so
        // wrapping is worked out afresh every time.
        for (int i = 0; i < std::abs(notches); ++i) StepTo(Wrapped(value() + step), code);
        PostScroll(EndScroll);
    }
    event->accept();
}

void CRoundSliderCtrl::paintEvent(QPaintEvent* /*event*/) {
    const QPalette& colours = palette();
    const QColor face = colours.color(QPalette::Button);
    const QColor highlight = colours.color(QPalette::Light);
    const QColor light = colours.color(QPalette::Midlight);
    const QColor shadow = colours.color(QPalette::Dark);
    const QColor darkShadow = colours.color(QPalette::Shadow);

    QImage canvas(size(), QImage::Format_RGB32);
    if (canvas.isNull()) return;
    canvas.fill(face);

    const int cx = centerX_;
    const int cy = centerY_;
    // The outer pair is dark at the upper left and the inner pair light there, so the groove
    // between them looks sunk and the middle raised.
    DrawShadedCircle(canvas, cx, cy, radius_, darkShadow, highlight);
    DrawShadedCircle(canvas, cx, cy, radius_ - 1, shadow, light);
    DrawShadedCircle(canvas, cx, cy, radius_ - 3, highlight, darkShadow);
    DrawShadedCircle(canvas, cx, cy, radius_ - 4, light, shadow);

    const double knob = RoundSliderKnobAngle(value(), minimum(), maximum(), zeroAngle_, inverted_) * kRadiansPerDegree;
    // The angle runs clockwise from the top, so sine gives x and cosine, subtracted, gives y. With
    // centre (24, 24) and groove radius 16, angle 0 puts the knob at (24, 9).
    const int kx = static_cast<int>(std::trunc((radius_ - 1) * std::sin(knob) + cx));
    const int ky = static_cast<int>(std::trunc(cy - (radius_ - 1) * std::cos(knob)));

    QPainter painter(&canvas);
    const int r = knobRadius_;
    // The round clip lets the fill wipe out the groove lines under the knob without touching the
    // corners of its square.
    painter.setClipRegion(QRegion(kx - r, ky - r, 2 * r, 2 * r, QRegion::Ellipse));
    painter.fillRect(kx - r, ky - r, 2 * r, 2 * r, face);
    painter.setClipping(false);
    // The knob's rings are written straight into the image's pixels, so the painter is closed
    // first and opened again for the text.
    painter.end();

    // Swapping the light and dark sides makes the raised knob look pushed in.
    if (dragging_) {
        DrawShadedCircle(canvas, kx, ky, r - 1, darkShadow, highlight);
        DrawShadedCircle(canvas, kx, ky, r - 2, shadow, light);
    } else {
        DrawShadedCircle(canvas, kx, ky, r - 1, highlight, darkShadow);
        DrawShadedCircle(canvas, kx, ky, r - 2, light, shadow);
    }
    if (hasFocus()) DrawDottedCircle(canvas, kx, ky, r - 4, qRgb(0, 0, 0));

    const QString text = GetText();
    if (!text.isEmpty()) {
        painter.begin(&canvas);
        // Set before the metrics are read, so the centring below uses the font that is drawn.
        painter.setFont(window()->font());
        const QFontMetrics metrics = painter.fontMetrics();
        const int left = cx - metrics.horizontalAdvance(text) / 2;
        const int top = cy - metrics.height() / 2;
        // drawText takes the baseline at this point, not the top of the text.
        const int baseline = top + metrics.ascent();
        if (isEnabled()) {
            painter.setPen(colours.color(QPalette::Active, QPalette::ButtonText));
            painter.drawText(left, baseline, text);
        } else {
            // Embossed: a highlight one pixel down and right, the shadow over it.
            painter.setPen(highlight);
            painter.drawText(left + 1, baseline + 1, text);
            painter.setPen(shadow);
            painter.drawText(left, baseline, text);
        }
        painter.end();
    }

    QPainter(this).drawImage(0, 0, canvas);
}

}  // namespace korvane
