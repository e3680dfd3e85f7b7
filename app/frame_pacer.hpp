#pragma once
// Fixed game steps on a wall clock, for front-ends that draw when the display asks: the time
// since the last frame is banked and spent in whole steps of 1/60 s. A long stall (a hidden
// tab, a debugger) is not caught up.
namespace app {

class FramePacer {
public:
    static constexpr double step = 1.0 / 60.0;

    // The number of steps due now that `elapsed` more seconds have passed.
    int advance(double elapsed) {
        pending_ += elapsed;
        if (pending_ > 0.25) pending_ = step;
        int due = 0;
        for (; pending_ >= step; pending_ -= step) ++due;
        return due;
    }
    // Time banked towards the next step.
    double pending() const { return pending_; }

private:
    double pending_ = step;  // the first frame runs at once
};

}  // namespace app
