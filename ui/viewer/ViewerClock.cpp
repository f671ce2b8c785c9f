/*
 * Paces an animation with a QTimer that calls onTick at each timeout, or does nothing while onTick
 * is empty.
 */
#include "ui/viewer/ViewerClock.h"

#include <QTimer>

namespace korvane {

namespace {

class TimerClock final : public ViewerClock {
public:
    TimerClock() {
        // Qt's default coarse timer may miss the interval by five per cent.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTick) onTick();
        });
    }
    void Start(int intervalMs) override { timer_.start(intervalMs); }
    void Stop() override { timer_.stop(); }
    bool IsRunning() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<ViewerClock> MakeTimerClock() { return std::make_unique<TimerClock>(); }

}  // namespace korvane
