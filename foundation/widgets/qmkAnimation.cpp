#include "foundation/widgets/qmkAnimation.h"

#include <QPropertyAnimation>

namespace qmk::ui {

namespace {
bool gAnimationsEnabled = true;
} // namespace

bool AnimationsEnabled() {
    return gAnimationsEnabled;
}

void SetAnimationsEnabled(bool enabled) {
    gAnimationsEnabled = enabled;
}

int AnimationDuration(int milliseconds) {
    return gAnimationsEnabled ? milliseconds : 0;
}

QPropertyAnimation* NewPropertyAnimation(QObject* target, const QByteArray& propertyName,
                                         int milliseconds, QObject* parent) {
    auto* animation = new QPropertyAnimation(target, propertyName, parent);
    animation->setDuration(AnimationDuration(milliseconds));
    return animation;
}

ScopedAnimationsEnabled::ScopedAnimationsEnabled(bool enabled) : previous_(gAnimationsEnabled) {
    gAnimationsEnabled = enabled;
}

ScopedAnimationsEnabled::~ScopedAnimationsEnabled() {
    gAnimationsEnabled = previous_;
}

} // namespace qmk::ui
