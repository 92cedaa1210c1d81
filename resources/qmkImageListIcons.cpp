// The drawings of the image list's entries, on a 16 x 16 design grid (the gas bottle 16 x 20).
// Fills lie on whole units and one-unit strokes on half units, so every edge falls on a pixel
// boundary at whole scales.
#include "resources/qmkImageList.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "resources/qmkLogo.h"

namespace qmk::resources {

namespace {

// The palette, shared with the fitting symbols and the logo.
const QColor Ink(0x2B, 0x3A, 0x47);
const QColor Slate(0x5B, 0x6B, 0x7A);
const QColor Steel(0xC8, 0xD4, 0xDF);
const QColor Mist(0xE8, 0xEE, 0xF3);
const QColor Paper(Qt::white);
const QColor Accent(0xF2, 0x67, 0x21);
const QColor AccentDark(0xC4, 0x4E, 0x12);
const QColor Blue(0x2F, 0x7D, 0xC1);
const QColor BlueDark(0x1F, 0x5A, 0x92);
const QColor Water(0x9F, 0xD3, 0xF5);
const QColor Amber(0xF6, 0xC3, 0x4A);
const QColor AmberLight(0xFB, 0xD8, 0x7A);
const QColor AmberDark(0xC2, 0x8A, 0x12);
const QColor Green(0x21, 0x8C, 0x53);
const QColor GreenDark(0x17, 0x66, 0x3C);
const QColor GreenLight(0xB9, 0xE0, 0xC8);
const QColor Red(0xD6, 0x45, 0x41);
const QColor RedDark(0xA8, 0x2F, 0x2C);
const QColor Teal(0x2A, 0x9D, 0x8F);
const QColor TealDark(0x1D, 0x73, 0x69);

QPainterPath PolygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

QPainterPath LinePath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

QPainterPath RectPath(const QRectF& rect, double radius = 0) {
    QPainterPath path;
    if (radius > 0) {
        path.addRoundedRect(rect, radius, radius);
    } else {
        path.addRect(rect);
    }
    return path;
}

QPainterPath CirclePath(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Drawing primitives on the design grid.
class Canvas {
public:
    explicit Canvas(QPainter& painter) : p_(painter) {}

    // A filled shape with an outline of `width` centred on its edge.
    void Shape(const QPainterPath& path, const QColor& fill, const QColor& outline = QColor(),
               double width = 1.0) {
        p_.fillPath(path, fill);
        if (outline.isValid()) {
            Stroke(path, outline, width);
        }
    }
    void Stroke(const QPainterPath& path, const QColor& colour, double width = 1.0,
                Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin) {
        p_.strokePath(path, QPen(colour, width, Qt::SolidLine, cap, join));
    }
    void Line(QPointF from, QPointF to, const QColor& colour, double width = 1.0,
              Qt::PenCapStyle cap = Qt::FlatCap) {
        Stroke(LinePath({from, to}), colour, width, cap);
    }
    // A filled arrow head with its tip at `tip`, pointing along (dx, dy).
    void Head(QPointF tip, QPointF direction, double length, double halfWidth,
              const QColor& colour) {
        const double norm = std::hypot(direction.x(), direction.y());
        const QPointF d = direction / norm;
        const QPointF n(-d.y(), d.x());
        const QPointF base = tip - d * length;
        p_.fillPath(PolygonPath({tip, base + n * halfWidth, base - n * halfWidth}), colour);
    }
    QPainter& Painter() { return p_; }

private:
    QPainter& p_;
};

void DrawOpen(Canvas& c) { // a folder, its front flap opened
    c.Shape(PolygonPath({{1.5, 2.5}, {6, 2.5}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {1.5, 13.5}}),
            Amber, AmberDark);
    c.Shape(PolygonPath({{1.5, 13.5}, {4, 7.5}, {15.5, 7.5}, {13, 13.5}}), AmberLight, AmberDark);
}

void DrawSaveAs(Canvas& c) { // a diskette
    c.Shape(PolygonPath({{1.5, 1.5}, {12, 1.5}, {14.5, 4}, {14.5, 14.5}, {1.5, 14.5}}), Blue,
            BlueDark);
    c.Shape(RectPath(QRectF(4, 2, 7, 4)), Mist);
    c.Shape(RectPath(QRectF(8, 3, 2, 2)), BlueDark);
    c.Shape(RectPath(QRectF(3.5, 8.5, 9, 6)), Paper, BlueDark);
    c.Line({5, 10.5}, {11, 10.5}, Steel);
    c.Line({5, 12.5}, {11, 12.5}, Steel);
}

void DrawUnits(Canvas& c) { // a ruler under a two-way arrow
    c.Shape(RectPath(QRectF(0.5, 8.5, 15, 6)), AmberLight, AmberDark);
    for (int tick = 0; tick < 4; ++tick) {
        const double x = 3.5 + 3 * tick;
        c.Line({x, 9}, {x, tick % 2 == 0 ? 12.0 : 11.0}, Ink);
    }
    c.Line({3, 4.5}, {13, 4.5}, Blue, 1.0);
    c.Head({0, 4.5}, {-1, 0}, 3.5, 3, Blue);
    c.Head({16, 4.5}, {1, 0}, 3.5, 3, Blue);
}

void DrawClose(Canvas& c) { // a cross in a light disc
    c.Shape(CirclePath({8, 8}, 6.5), Mist, Slate);
    c.Line({5.5, 5.5}, {10.5, 10.5}, Ink, 1.4, Qt::RoundCap);
    c.Line({10.5, 5.5}, {5.5, 10.5}, Ink, 1.4, Qt::RoundCap);
}

void DrawExcel(Canvas& c) { // a sheet with a grid behind a green badge with a cross
    c.Shape(RectPath(QRectF(5.5, 1.5, 9, 13)), Paper, GreenDark);
    for (const double y : {5.5, 8.5, 11.5}) {
        c.Line({9, y}, {14, y}, GreenLight);
    }
    c.Line({10.5, 2}, {10.5, 14}, GreenLight);
    c.Shape(RectPath(QRectF(1, 4, 9, 9), 1.5), Green);
    c.Line({3.5, 6.5}, {7.5, 10.5}, Paper, 1.5);
    c.Line({7.5, 6.5}, {3.5, 10.5}, Paper, 1.5);
}

void DrawPDF(Canvas& c) { // a page with a folded corner and a red band
    c.Shape(PolygonPath({{3.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3.5, 14.5}}), Paper,
            Slate);
    c.Shape(PolygonPath({{10, 1.5}, {10, 5}, {13.5, 5}}), Steel, Slate);
    c.Shape(RectPath(QRectF(1, 7, 13, 7), 1), Red);
    // "PDF" in a pixel font of 3 x 5 units, so that it stays legible at 16 x 16.
    constexpr const char* Glyphs[3][5] = {{"###", "#.#", "###", "#..", "#.."},
                                          {"##.", "#.#", "#.#", "#.#", "##."},
                                          {"###", "#..", "##.", "#..", "#.."}};
    QPainterPath letters;
    for (int glyph = 0; glyph < 3; ++glyph) {
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (Glyphs[glyph][row][column] == '#') {
                    letters.addRect(QRectF(2 + 4 * glyph + column, 8 + row, 1, 1));
                }
            }
        }
    }
    letters.setFillRule(Qt::WindingFill);
    c.Painter().fillPath(letters, Paper);
}

void DrawMaterial(Canvas& c) { // a length of pipe seen from its end
    QPainterPath body;
    body.moveTo(4, 3.5);
    body.lineTo(12, 3.5);
    body.arcTo(QRectF(9.5, 3.5, 5, 9), 90, -180);
    body.lineTo(4, 12.5);
    body.closeSubpath();
    c.Shape(body, Steel, Ink);
    c.Line({4, 5.5}, {12.5, 5.5}, Paper);
    QPainterPath end;
    end.addEllipse(QRectF(1.5, 3.5, 5, 9));
    c.Shape(end, Mist, Ink);
    QPainterPath bore;
    bore.addEllipse(QRectF(2.6, 5.4, 2.8, 5.2));
    c.Shape(bore, Slate);
}

void DrawDiameter(Canvas& c) { // a pipe's cross-section with an arrow across its bore
    c.Shape(CirclePath({8, 8}, 7), Slate);
    c.Shape(CirclePath({8, 8}, 5), Mist);
    c.Line({5, 8}, {11, 8}, Accent, 2.0);
    c.Head({3, 8}, {-1, 0}, 2.5, 2.5, Accent);
    c.Head({13, 8}, {1, 0}, 2.5, 2.5, Accent);
}

void DrawFittings(Canvas& c) { // a flanged elbow
    QPainterPath elbow({1.5, 11});
    elbow.lineTo(5, 11);
    elbow.cubicTo(8.3, 11, 11, 8.3, 11, 5);
    elbow.lineTo(11, 1.5);
    c.Stroke(elbow, Ink, 6.0);
    c.Stroke(elbow, Steel, 4.0);
    c.Shape(RectPath(QRectF(0, 6.5, 2, 9)), Slate);
    c.Shape(RectPath(QRectF(6.5, 0, 9, 2)), Slate);
}

void DrawLiquids(Canvas& c) { // a drop
    QPainterPath drop({8, 1});
    drop.cubicTo(10, 4.5, 13, 7, 13, 10);
    drop.cubicTo(13, 12.9, 10.8, 15, 8, 15);
    drop.cubicTo(5.2, 15, 3, 12.9, 3, 10);
    drop.cubicTo(3, 7, 6, 4.5, 8, 1);
    drop.closeSubpath();
    c.Shape(drop, Blue);
    QPainterPath shine({5.5, 10});
    shine.cubicTo(5.5, 11.5, 6.3, 12.6, 7.5, 13);
    c.Stroke(shine, Water, 1.2, Qt::RoundCap);
}

void DrawGases(Canvas& c) { // a gas bottle, 16 x 20
    c.Shape(RectPath(QRectF(4, 1, 8, 2)), Ink);
    c.Shape(RectPath(QRectF(6.5, 3, 3, 3)), Slate);
    QPainterPath body;
    body.moveTo(3.5, 19.5);
    body.lineTo(3.5, 9.5);
    body.cubicTo(3.5, 7, 5.5, 5.5, 8, 5.5);
    body.cubicTo(10.5, 5.5, 12.5, 7, 12.5, 9.5);
    body.lineTo(12.5, 19.5);
    body.closeSubpath();
    c.Shape(body, Teal, TealDark);
    c.Shape(RectPath(QRectF(4, 11, 8, 4)), Paper);
    c.Line({5.5, 13}, {10.5, 13}, Teal);
}

void DrawCalculateWideArrow(Canvas& c) { // a broad arrow to the right
    c.Shape(PolygonPath(
                {{1.5, 5.5}, {8.5, 5.5}, {8.5, 2}, {14.5, 8}, {8.5, 14}, {8.5, 10.5}, {1.5, 10.5}}),
            Accent, AccentDark);
}

void DrawElevation(Canvas& c) { // a slope with an up-and-down arrow
    c.Shape(PolygonPath({{0.5, 15}, {15.5, 15}, {15.5, 5}}), Steel);
    c.Line({0.5, 15}, {15.5, 5}, Ink, 1.5);
    c.Line({4.5, 3.5}, {4.5, 8.5}, Accent, 1.0);
    c.Head({4.5, 0.5}, {0, -1}, 3, 2.5, Accent);
    c.Head({4.5, 11.5}, {0, 1}, 3, 2.5, Accent);
}

void DrawOptions(Canvas& c) { // a gear
    constexpr int Teeth = 8;
    constexpr double Outer = 7.5;
    constexpr double Inner = 5.5;
    QPainterPath gear;
    for (int tooth = 0; tooth < Teeth; ++tooth) {
        const double step = 2 * std::numbers::pi / Teeth;
        const double a = tooth * step;
        const auto point = [](double angle, double radius) {
            return QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        };
        const QPointF p0 = point(a - step * 0.30, Inner);
        if (tooth == 0) {
            gear.moveTo(p0);
        } else {
            gear.lineTo(p0);
        }
        gear.lineTo(point(a - step * 0.17, Outer));
        gear.lineTo(point(a + step * 0.17, Outer));
        gear.lineTo(point(a + step * 0.30, Inner));
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(8, 8), 2.5, 2.5);
    gear.setFillRule(Qt::OddEvenFill);
    c.Shape(gear, Slate);
}

void DrawScreenshot(Canvas& c) { // a camera
    c.Shape(RectPath(QRectF(5, 2.5, 6, 2)), Ink);
    c.Shape(RectPath(QRectF(1.5, 4.5, 13, 9), 1.5), Slate, Ink);
    c.Shape(CirclePath({8, 9}, 3.5), Paper, Ink);
    c.Shape(CirclePath({8, 9}, 1.8), Blue);
    c.Shape(RectPath(QRectF(11.5, 6, 2, 1.5)), Accent);
}

void DrawCancel(Canvas& c) { // a cross in a red disc
    c.Shape(CirclePath({8, 8}, 7), Red);
    c.Line({5.5, 5.5}, {10.5, 10.5}, Paper, 1.8, Qt::RoundCap);
    c.Line({10.5, 5.5}, {5.5, 10.5}, Paper, 1.8, Qt::RoundCap);
}

void DrawOK(Canvas& c) { // a tick in a green disc
    c.Shape(CirclePath({8, 8}, 7), Green);
    c.Stroke(LinePath({{4.6, 8.2}, {7, 10.6}, {11.4, 5.8}}), Paper, 1.8, Qt::RoundCap,
             Qt::RoundJoin);
}

void DrawCopyCalculation(Canvas& c) { // two sheets, the front one written on
    c.Shape(RectPath(QRectF(1.5, 1.5, 9, 10)), Mist, Slate);
    c.Shape(RectPath(QRectF(5.5, 4.5, 9, 10)), Paper, Ink);
    for (const double y : {7.5, 9.5, 11.5}) {
        c.Line({7, y}, {13, y}, Blue);
    }
}

void DrawResultsDecimals(Canvas& c) { // ".00" under an arrow
    c.Shape(RectPath(QRectF(1, 12, 2, 2)), Ink);
    c.Stroke(RectPath(QRectF(4.5, 6.5, 4, 7), 1.5), Ink);
    c.Stroke(RectPath(QRectF(10.5, 6.5, 4, 7), 1.5), Ink);
    c.Line({4, 2.5}, {12.5, 2.5}, Accent);
    c.Head({15.5, 2.5}, {1, 0}, 3, 2.2, Accent);
}

QSizeF DesignSize(int index) {
    return index == ImageGases ? QSizeF(16, 20) : QSizeF(16, 16);
}

void DrawEntry(Canvas& c, int index) {
    switch (index) {
    case ImageOpen:
        DrawOpen(c);
        break;
    case ImageSaveAs:
    case ImageSaveAsGray: // the same drawing; the pixmap is turned grey
        DrawSaveAs(c);
        break;
    case ImageUnits:
        DrawUnits(c);
        break;
    case ImageExcel:
        DrawExcel(c);
        break;
    case ImagePDF:
        DrawPDF(c);
        break;
    case ImageClose:
        DrawClose(c);
        break;
    case ImageMaterial:
        DrawMaterial(c);
        break;
    case ImageDiameter:
        DrawDiameter(c);
        break;
    case ImageFittings:
        DrawFittings(c);
        break;
    case ImageLiquids:
        DrawLiquids(c);
        break;
    case ImageGases:
        DrawGases(c);
        break;
    case ImageCalculateWideArrow:
        DrawCalculateWideArrow(c);
        break;
    case ImageElevation:
        DrawElevation(c);
        break;
    case ImageOptions:
        DrawOptions(c);
        break;
    case ImageScreenshot:
        DrawScreenshot(c);
        break;
    case ImageCancel:
        DrawCancel(c);
        break;
    case ImageOK:
        DrawOK(c);
        break;
    case ImageCopyCalculation:
        DrawCopyCalculation(c);
        break;
    case ImageResultsDecimals:
        DrawResultsDecimals(c);
        break;
    default:
        break;
    }
}

} // namespace

void DrawImageListEntry(QPainter& painter, const QRectF& target, int index) {
    if (!HasImageListEntry(index) || target.isEmpty()) {
        return;
    }
    if (index == ImageQmkIcon) {
        DrawLogoEmblem(painter, target);
        return;
    }
    const QSizeF design = DesignSize(index);
    // Whole scales where the target allows, so that edges stay on pixels.
    double scale = std::min(target.width() / design.width(), target.height() / design.height());
    if (scale >= 1) {
        scale = std::floor(scale);
    }
    painter.save();
    painter.translate(std::round(target.center().x() - design.width() * scale / 2),
                      std::round(target.center().y() - design.height() * scale / 2));
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), design), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    Canvas canvas(painter);
    DrawEntry(canvas, index);
    painter.restore();
}

} // namespace qmk::resources
