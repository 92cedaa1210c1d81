// The program's style: an edit's clear button shows Qt's own clear picture whatever icon theme
// the desktop has, and the style is the desktop's otherwise.
#include "platform/qt/qmkQtStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

using qmk::platform::TProgramStyle;

// Pixels of pure red in an image: the colour of the test icon theme's "edit-clear".
int RedPixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            count += (c.alpha() > 200 && c.red() > 200 && c.green() < 50 && c.blue() < 50) ? 1 : 0;
        }
    }
    return count;
}

// An icon theme whose only icon is a red "edit-clear", made the application's theme while it
// lives.
class RedIconTheme {
public:
    RedIconTheme() : paths_(QIcon::themeSearchPaths()), name_(QIcon::themeName()) {
        const QString root = folder_.path() + QStringLiteral("/qmk-red");
        QDir().mkpath(root + QStringLiteral("/16x16/actions"));
        QFile index(root + QStringLiteral("/index.theme"));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Red\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        EXPECT_TRUE(red.save(root + QStringLiteral("/16x16/actions/edit-clear.png")));
        QIcon::setThemeSearchPaths({folder_.path()});
        QIcon::setThemeName(QStringLiteral("qmk-red"));
    }
    ~RedIconTheme() {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }

private:
    QTemporaryDir folder_;
    QStringList paths_;
    QString name_;
};

TEST(ProgramStyle, ClearButtonIsQtsOwnPictureWhateverTheIconThemeAndTheRestIsTheDesktopStyles) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    // Qt's own clear picture: what Qt's style shows without an icon theme.
    const QString themeName = QIcon::themeName();
    QIcon::setThemeName(QString());
    const QImage own =
        fusion->standardIcon(QStyle::SP_LineEditClearButton).pixmap(16).toImage();
    QIcon::setThemeName(themeName);
    ASSERT_FALSE(own.isNull());

    const RedIconTheme theme;
    ASSERT_FALSE(QIcon::fromTheme(QStringLiteral("edit-clear")).isNull());
    // Qt's own style takes the theme's red icon: the theme is in force.
    EXPECT_GT(RedPixels(fusion->standardIcon(QStyle::SP_LineEditClearButton)
                            .pixmap(16)
                            .toImage()),
              0);

    TProgramStyle style;
    const QImage clear = style.standardIcon(QStyle::SP_LineEditClearButton, nullptr, nullptr)
                             .pixmap(16)
                             .toImage();
    EXPECT_EQ(RedPixels(clear), 0);
    EXPECT_EQ(clear.convertToFormat(QImage::Format_ARGB32),
              own.convertToFormat(QImage::Format_ARGB32));

    // An edit drawn in the style: the clear button shows, and not the theme's.
    QLineEdit edit;
    edit.setStyle(&style);
    edit.resize(160, 26);
    edit.setClearButtonEnabled(true);
    edit.setText(QStringLiteral("1.5"));
    edit.show();
    const QImage drawn = edit.grab().toImage();
    EXPECT_EQ(RedPixels(drawn), 0);

    // Every other picture and measure is the desktop style's.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth),
              QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    EXPECT_EQ(style.baseStyle()->name(), QApplication::style()->name().isEmpty()
                                             ? style.baseStyle()->name()
                                             : QApplication::style()->name());
}

} // namespace
