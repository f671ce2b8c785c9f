#pragma once
// CRoundSliderCtrl: a dial with a round knob that runs along a circular groove, and a text in
// the middle. Range, position, single step (line size) and page step are the QAbstractSlider's
// own; the control draws itself and handles the mouse and the keyboard on its own terms:
//
// - The control is the circle of diameter s = min(width, height) at the top left of its
//   rectangle; the rest of the rectangle is masked away.
// - Positions run clockwise (counter-clockwise when inverted) from the zero angle, measured
//   clockwise from the top; each owns the sector that starts at its own angle. A press or a
//   drag moves the knob to the sector under the pointer; the centre counts as straight down.
// - Arrows step one line, Page Up/Down one page, the wheel one line per notch (up as the Up
//   arrow); all wrap around from one end of the range to the other. Home and End do nothing.
//
// Every change made by the user is reported with scrollReported(code, position), delivered
// after the control has finished the event that caused it (queued, never from inside the
// event handler), so a listener that does heavy work sees the control already settled:
//
//   press/drag changing the position   ThumbTrack, one per change
//   release after a changed drag        ThumbPosition, once
//   Left/Up, wheel up                   LineUp, then EndScroll at the key's release
//   Right/Down, wheel down              LineDown, then EndScroll at the key's release
//   Page Up / Page Down                 PageUp / PageDown, then EndScroll at the release
//
// The wheel posts its EndScroll right after its line reports. A control without a parent
// widget reports nothing. valueChanged() stays synchronous, as in every QAbstractSlider.
#include <QAbstractSlider>
#include <QString>

namespace korvane {

class CRoundSliderCtrl : public QAbstractSlider {
    Q_OBJECT
public:
    // The code of a scroll report.
    enum ScrollCode : int {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        EndScroll = 8,
    };
    Q_ENUM(ScrollCode)

    // Range 0 to 359, single step 1, page step 10, knob radius 7, zero angle 0.
    explicit CRoundSliderCtrl(QWidget* parent = nullptr);

    // The setters below only store their value: nothing is redrawn or measured again.

    // printf format of the text of the plain kind, given the position as a long ("%ld").
    virtual void SetFormat(const QString& format);
    virtual QString GetFormat() const;
    // The text drawn in the middle: the position through the format.
    virtual QString GetText() const;
    virtual void SetKnobRadius(int radius);
    virtual int GetKnobRadius() const;
    // Angle of the first position (minimum()), in degrees clockwise from the top.
    virtual void SetZero(int degrees);
    virtual int GetZero() const;
    // Positions run counter-clockwise.
    virtual void SetInverted(bool inverted);
    virtual bool GetInverted() const;
    // Measures the dial from the widget's size (done on every resize) and masks the widget
    // to its circle.
    virtual void RecalcGeometry();
    // Moves to the position whose sector holds `point` (widget coordinates); true when the
    // position changed.
    virtual bool SetPosFromPoint(const QPoint& point);
    // Queues a scroll report with `code` and the current position.
    virtual void PostScroll(int code);

    int CenterX() const { return centerX_; }
    int CenterY() const { return centerY_; }
    // Radius of the groove.
    int Radius() const { return radius_; }
    bool IsDragging() const { return dragging_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A change made by the user, delivered after the control's own event has returned.
    // `code` is a ScrollCode; `position` the value when the report was made.
    void scrollReported(int code, int position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // `position` brought into the range by whole turns of the dial.
    int Wrapped(long long position) const;
    void StepTo(int position, int code);

    int centerX_ = 0;
    int centerY_ = 0;
    int radius_ = 0;
    int zeroAngle_ = 0;
    bool inverted_ = false;
    QString format_ = QStringLiteral("%ld");
    int knobRadius_ = 7;
    bool dragging_ = false;
    bool changedWhileDragging_ = false;
    int wheelRemainder_ = 0;  // eighths of a degree not yet worth a notch
};

}  // namespace korvane
