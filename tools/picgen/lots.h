#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace pg {

// Base names (without ".bmp") of every lot picture, in contact-sheet order.
QStringList lotNames();

// Draws the named lot into the 100 x 100 unit square at the painter's origin.
// Works under any transform, so the title screen can reuse the lots.
void drawLot(QPainter& p, const QString& name);

// Convenience: the lot rendered at 100 x 100 pixels, or scale times as many.
QImage lotImage(const QString& name, int scale = 1);

} // namespace pg
