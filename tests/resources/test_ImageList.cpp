#include "resources/qmkImageList.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace qmk::resources;

namespace {

int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        }
    }
    return count;
}

bool IsGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 &&
                (std::abs(c.red() - c.green()) > 2 || std::abs(c.red() - c.blue()) > 2)) {
                return false;
            }
        }
    }
    return true;
}

// The sizes the windows ask for.
QSize UsualSize(int index) {
    switch (index) {
    case ImageQmkIcon:
        return {45, 45};
    case ImageClose:
        return {48, 48};
    case ImageGases:
        return {16, 20};
    default:
        return {16, 16};
    }
}

} // namespace

TEST(ImageList, EveryEntryIsNamedAndDrawnAtBothRatios) {
    const struct {
        int Index;
        const char* Name;
    } names[] = {{0, "Open"},
                 {1, "Save As"},
                 {5, "Units"},
                 {10, "Qmk Icon"},
                 {11, "Excel"},
                 {12, "PDF"},
                 {13, "Close"},
                 {15, "Material"},
                 {16, "Diameter"},
                 {17, "Fittings"},
                 {18, "Liquids"},
                 {19, "Gases"},
                 {20, "Calculate Wide Arrow"},
                 {21, "Elevation"},
                 {22, "Options"},
                 {23, "Save As Gray"},
                 {41, "Screenshot"},
                 {42, "Cancel"},
                 {43, "OK"},
                 {44, "Copy Calculation"},
                 {53, "Results Decimals"}};
    ASSERT_EQ(std::size(names), std::size(ImageListEntries));
    std::vector<QImage> drawn;
    for (const auto& [index, name] : names) {
        EXPECT_TRUE(HasImageListEntry(index)) << index;
        EXPECT_STREQ(ImageListEntryName(index), name);
        const QSize size = UsualSize(index);
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = ImageListPixmap(index, size, ratio);
            ASSERT_FALSE(pixmap.isNull()) << name;
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), size) << name;
            EXPECT_EQ(pixmap.size(), size * ratio) << name;
            const QImage image = pixmap.toImage();
            const int pixels = size.width() * size.height() * static_cast<int>(ratio * ratio);
            // A real picture: a fair part drawn, not a filled block.
            EXPECT_GT(OpaquePixels(image), pixels / 6) << name << " at " << ratio;
            EXPECT_LT(OpaquePixels(image), pixels) << name << " at " << ratio;
        }
        const QImage image = ImageListPixmap(index, size).toImage();
        for (std::size_t other = 0; other < drawn.size(); ++other) {
            EXPECT_NE(image, drawn[other]) << name << " looks like another entry";
        }
        drawn.push_back(image);
    }
    EXPECT_TRUE(IsGrey(ImageListPixmap(ImageSaveAsGray, {16, 16}, 2).toImage()));
    EXPECT_FALSE(IsGrey(ImageListPixmap(ImageSaveAs, {16, 16}, 2).toImage()));
    // Options is also shown at 48 x 48.
    EXPECT_GT(OpaquePixels(ImageListPixmap(ImageOptions, {48, 48}).toImage()), 48 * 48 / 6);
}

TEST(ImageList, IndexesThatAreNoEntryDrawNothing) {
    for (const int index : {-1, 2, 14, 24, 40, 54, 1000}) {
        EXPECT_FALSE(HasImageListEntry(index)) << index;
        EXPECT_STREQ(ImageListEntryName(index), "") << index;
        EXPECT_TRUE(ImageListPixmap(index, {16, 16}).isNull()) << index;
        EXPECT_TRUE(ImageListIcon(index, {16, 16}).isNull()) << index;
    }
    EXPECT_TRUE(ImageListPixmap(ImageOpen, {0, 16}).isNull());
    EXPECT_TRUE(ImageListPixmap(ImageOpen, {16, 16}, 0).isNull());
}

TEST(ImageList, IconsCarryBothRatios) {
    const QIcon icon = ImageListIcon(ImageGases, {16, 20});
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 20}, {32, 40}}));

    const QIcon application = ApplicationIcon();
    ASSERT_FALSE(application.isNull());
    EXPECT_TRUE(application.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(application.availableSizes().contains(QSize(256, 256)));
    EXPECT_GT(OpaquePixels(application.pixmap(QSize(32, 32)).toImage()), 32 * 32 / 2);
}

TEST(ImageList, SwooshAtItsTwoOpacitiesAndTheSplashPicture) {
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage faint = SwooshImage(30, {120, 50}, ratio).toImage();
        const QImage strong = SwooshImage(60, {120, 50}, ratio).toImage();
        ASSERT_EQ(faint.size(), QSize(120, 50) * ratio);
        ASSERT_EQ(strong.size(), faint.size());
        int faintAlpha = 0;
        int strongAlpha = 0;
        for (int y = 0; y < faint.height(); ++y) {
            for (int x = 0; x < faint.width(); ++x) {
                faintAlpha = std::max(faintAlpha, faint.pixelColor(x, y).alpha());
                strongAlpha = std::max(strongAlpha, strong.pixelColor(x, y).alpha());
            }
        }
        EXPECT_NEAR(faintAlpha, 255 * 0.3, 3);
        EXPECT_NEAR(strongAlpha, 255 * 0.6, 3);

        const QPixmap splash = SplashPicture(ratio);
        EXPECT_EQ(splash.deviceIndependentSize().toSize(), QSize(500, 477));
        const QImage image = splash.toImage();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // rounded corners
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1).alpha(), 255);
    }
}
