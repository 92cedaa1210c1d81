// The main window's image list (the icons of its buttons, tool bars and headers), the header
// swoosh, the splash picture and the application icon, all drawn by code.
//
// Icons are drawn on a design grid of 16 x 16 units (the gas bottle 16 x 20), so they are sharp
// at 16 x 16 and at whole multiples of it (48 x 48, and either at a device pixel ratio of 2).
// Pixmaps carry their device pixel ratio: a 16 x 16 icon at ratio 2 is 32 x 32 pixels. Drawing
// needs a QGuiApplication.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

namespace qmk::resources {

// Entries of the main window's image list, by their index.
enum TImageListEntry : int {
    ImageOpen = 0,
    ImageSaveAs = 1,
    ImageUnits = 5,
    ImageQmkIcon = 10,
    ImageExcel = 11,
    ImagePDF = 12,
    ImageClose = 13,
    ImageMaterial = 15,
    ImageDiameter = 16,
    ImageFittings = 17,
    ImageLiquids = 18,
    ImageGases = 19,
    ImageCalculateWideArrow = 20,
    ImageElevation = 21,
    ImageOptions = 22,
    ImageSaveAsGray = 23,
    ImageScreenshot = 41,
    ImageCancel = 42,
    ImageOK = 43,
    ImageCopyCalculation = 44,
    ImageResultsDecimals = 53
};

// Every entry, in index order.
inline constexpr TImageListEntry ImageListEntries[] = {ImageOpen,
                                                       ImageSaveAs,
                                                       ImageUnits,
                                                       ImageQmkIcon,
                                                       ImageExcel,
                                                       ImagePDF,
                                                       ImageClose,
                                                       ImageMaterial,
                                                       ImageDiameter,
                                                       ImageFittings,
                                                       ImageLiquids,
                                                       ImageGases,
                                                       ImageCalculateWideArrow,
                                                       ImageElevation,
                                                       ImageOptions,
                                                       ImageSaveAsGray,
                                                       ImageScreenshot,
                                                       ImageCancel,
                                                       ImageOK,
                                                       ImageCopyCalculation,
                                                       ImageResultsDecimals};

bool HasImageListEntry(int index);
// The entry's name ("Open", "Save As", ...); "" for an index that is not an entry.
const char* ImageListEntryName(int index);

// Draws the entry into `target`, its design scaled to fit and centred. Nothing for an index
// that is not an entry.
void DrawImageListEntry(QPainter& painter, const QRectF& target, int index);

// The entry drawn at a size in logical pixels and a device pixel ratio; a null pixmap for an
// index that is not an entry or an empty size.
QPixmap ImageListPixmap(int index, QSize size, qreal devicePixelRatio = 1.0);
// The entry at `size` with pixmaps for device pixel ratios 1 and 2; a null icon for an index
// that is not an entry.
QIcon ImageListIcon(int index, QSize size);

// The decorative swoosh of the panel headers and the processing overlay: the same drawing at
// 30 % or 60 % opacity (any other value is taken as 30).
QPixmap SwooshImage(int opacityPercent, QSize size, qreal devicePixelRatio = 1.0);

// The product picture of the splash window: 500 x 477 logical pixels, rounded corners on a
// transparent ground, with a dark band at the bottom for the version and year labels.
inline constexpr QSize SplashPictureSize(500, 477);
QPixmap SplashPicture(qreal devicePixelRatio = 1.0);

// The program's icon: the logo's emblem at the usual icon sizes.
QIcon ApplicationIcon();

} // namespace qmk::resources
