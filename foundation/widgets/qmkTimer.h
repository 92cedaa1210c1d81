// A timer with the rules the program's timers rely on:
// - interval 0 means stopped;
// - setting the interval it already runs with does nothing, so signals that start together
//   end together (a QTimer would restart on every start);
// - a different interval restarts it from now.
#pragma once

#include <QObject>
#include <QTimer>

class TQmkTimer : public QObject {
    Q_OBJECT

public:
    explicit TQmkTimer(QObject* parent = nullptr);

    int Interval() const { return interval_; }
    // 0 (or less) stops the timer; the interval it already runs leaves it running as it is;
    // any other interval starts it anew.
    void SetInterval(int milliseconds);
    bool IsRunning() const { return timer_.isActive(); }
    // Milliseconds until it fires next; -1 when stopped.
    int RemainingTime() const { return timer_.remainingTime(); }

signals:
    // Each time the interval has passed. The timer keeps running until its interval is set to 0.
    void Timer();

private:
    QTimer timer_;
    int interval_ = 0;
};
