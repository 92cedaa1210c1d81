// The screens of the placement test program, which its main() gives the offscreen platform: a
// laptop's 1366x768 (the first, where windows open) and, to its right, a desktop's 1920x1080,
// with two small ones (1024x600 under the laptop, and 400x900 upright) for the windows that do
// not fit.
#pragma once

#include <QRect>

namespace qmk::test {

inline const QRect Laptop(0, 0, 1366, 768);
inline const QRect Desktop(1366, 0, 1920, 1080);
inline const QRect Small(0, 768, 1024, 600);
inline const QRect Upright(3286, 0, 400, 900);

} // namespace qmk::test
