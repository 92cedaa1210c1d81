#include "foundation/widgets/qmkTimer.h"

TQmkTimer::TQmkTimer(QObject* parent) : QObject(parent) {
    // Coarse timers may move a deadline by 5 %: flashes that start together would not end
    // together.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TQmkTimer::Timer);
}

void TQmkTimer::SetInterval(int milliseconds) {
    if (milliseconds <= 0) {
        interval_ = 0;
        timer_.stop();
        return;
    }
    if (milliseconds == interval_ && timer_.isActive()) {
        return;
    }
    interval_ = milliseconds;
    timer_.start(milliseconds);
}
