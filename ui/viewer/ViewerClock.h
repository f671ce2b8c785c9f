#pragma once
// What paces an animation: a timer in the program, a clock the test turns by hand.
#include <functional>
#include <memory>

namespace korvane {

class ViewerClock {
public:
    virtual ~ViewerClock() = default;
    // Calls onTick every `intervalMs` milliseconds until stopped; starting again restarts.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;

    std::function<void()> onTick;
};

// A clock on a precise QTimer, ticking on the thread that made it.
std::unique_ptr<ViewerClock> MakeTimerClock();

}  // namespace korvane
