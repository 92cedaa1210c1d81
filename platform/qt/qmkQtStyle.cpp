#include "platform/qt/qmkQtStyle.h"

#include <QApplication>
#include <QFile>

namespace qmk::platform {

namespace {

// Qt's own clear picture, at one and two device pixels per point (Qt's widgets library carries
// it; a Qt without it leaves the clear button to the desktop style).
constexpr const char* ClearPictures[] = {
    ":/qt-project.org/styles/commonstyle/images/cleartext-16.png",
    ":/qt-project.org/styles/commonstyle/images/cleartext-32.png",
};

} // namespace

TProgramStyle::TProgramStyle() {
    for (const char* picture : ClearPictures) {
        if (QFile::exists(QLatin1String(picture))) {
            clearButton_.addFile(QLatin1String(picture));
        }
    }
}

QIcon TProgramStyle::standardIcon(StandardPixmap Which, const QStyleOption* Option,
                                  const QWidget* Widget) const {
    if (Which == SP_LineEditClearButton && !clearButton_.isNull()) {
        return clearButton_;
    }
    return QProxyStyle::standardIcon(Which, Option, Widget);
}

void UseProgramStyle() {
    QApplication::setStyle(new TProgramStyle);
}

} // namespace qmk::platform
