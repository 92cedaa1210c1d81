// The program's logo: the product's name beside its emblem, with the maker's name, drawn by
// code on a design of 1600 x 206 units (the size the report takes it at).
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace qmk::resources {

// Draws the logo into `target`, scaled to fit and centred. Needs a QGuiApplication (fonts).
void DrawLogo(QPainter& painter, const QRectF& target);

// Draws the logo's emblem alone (a rounded square) into `target`, scaled to fit and centred: the
// program's icon.
void DrawLogoEmblem(QPainter& painter, const QRectF& target);

// The logo on a transparent image of `size`.
QImage LogoImage(QSize size = QSize(1600, 206));

} // namespace qmk::resources
