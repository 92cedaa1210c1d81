// One switch for every animation of the windows (fades, slides). The program runs with
// animations on; the UI tests turn them off, so that an animation ends as soon as it starts.
//
// Windows make their animations with NewPropertyAnimation, or pass their durations through
// AnimationDuration: with animations off the duration is 0, and a started animation of duration 0
// sets its end value and emits `finished` before `start` returns.
#pragma once

#include <QByteArray>

class QObject;
class QPropertyAnimation;

namespace qmk::ui {

bool AnimationsEnabled();
void SetAnimationsEnabled(bool enabled);

// `milliseconds` with animations on, 0 with them off.
int AnimationDuration(int milliseconds);

// A property animation of `target` owned by `parent`, with the duration AnimationDuration gives
// at the moment of the call.
QPropertyAnimation* NewPropertyAnimation(QObject* target, const QByteArray& propertyName,
                                         int milliseconds, QObject* parent);

// Sets the switch while the object lives and restores it after.
class ScopedAnimationsEnabled {
public:
    explicit ScopedAnimationsEnabled(bool enabled);
    ~ScopedAnimationsEnabled();
    ScopedAnimationsEnabled(const ScopedAnimationsEnabled&) = delete;
    ScopedAnimationsEnabled& operator=(const ScopedAnimationsEnabled&) = delete;

private:
    bool previous_;
};

} // namespace qmk::ui
