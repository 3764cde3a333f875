/*
 * Paints the city lots of the picture set, one hand-composed scene per lot, in a square of 100 by
 * 100 units with x to the right and y downwards. A lookup finds the painter by lot name, builds a
 * random generator from that name, clips to the square and runs the painter; the image function
 * wraps this with a scaled painter on a fresh image. The scenes are made from the small detail
 * helpers at the top plus the shared drawing calls of paint.h. Nothing is sorted by depth, so the
 * order of calls decides what covers what: ground, then back, then front. A scene also shares one
 * generator among its details, so an extra or missing random draw changes the details that come
 * after it.
 */
#include "lots.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace pg {
namespace {

using LotFn = void (*)(QPainter&, Rng&);

// ---------------------------------------------------------------- details

void tufts(QPainter& p, Rng& rng, int count, const QRectF& area = QRectF(7, 7, 86, 86)) {
    // Draws short three-bladed grass tufts. Two dark blades spread left and right from a common
    // root q and a slightly longer light blade stands between them. The default area runs from 7
    // to 93 in both directions, which keeps the roots off the rim of the lot. A larger count also
    // takes more values from the generator and so moves later random details.
    p.save();
    for (int i = 0; i < count; ++i) {
        const QPointF q(rng.range(area.left(), area.right()), rng.range(area.top(), area.bottom()));
        p.setPen(QPen(rng.chance(0.5) ? pal::grassDark : tint(pal::grassDark, -12), 0.7));
        p.drawLine(q, q + QPointF(-0.8, -1.6));
        p.drawLine(q, q + QPointF(0.7, -1.5));
        p.setPen(QPen(pal::grassLight, 0.6));
        p.drawLine(q, q + QPointF(0, -1.9));
    }
    p.restore();
}

// Draws a boulder around c as three stacked ellipses: a dark base of full size, the body shifted
// up and left, and a small highlight shifted further the same way. The shift leaves the dark base
// showing at the lower right, which gives the stone its shaded side. With r = 3.5 the base is 7
// wide and 5.25 high.
void stone(QPainter& p, const QPointF& c, double r, const QColor& col = QColor(150, 148, 142)) {
    ellipseShadow(p, c + QPointF(r * 0.4, r * 0.3), r, r * 0.7);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(tint(col, -25));
    p.drawEllipse(c, r, r * 0.75);
    p.setBrush(col);
    p.drawEllipse(c + QPointF(-r * 0.15, -r * 0.15), r * 0.8, r * 0.55);
    p.setBrush(tint(col, 30));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.3), r * 0.35, r * 0.22);
    p.restore();
}

// Strokes the route twice, first in a darker tone and 1.2 wider, then in the real colour, so a rim
// of 0.6 stays visible on both sides. A width of 6 thus covers 7.2 units in total. The dark pass
// covers the whole route before the light one starts, so where two branches meet the rim of one
// doesn't cut across the other.
void path(QPainter& p, const QPainterPath& route, double width, const QColor& c) {
    p.save();
    // Without this an open route would be filled as if its ends were joined, since drawPath uses
    // the current brush as well as the pen.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tint(c, -18), width + 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(route);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(route);
    p.restore();
}

// Draws an earth bank, a diagonal water gradient inside it and three short glints, and on request
// reeds along the left shore. The bank reaches 1.2 outside r, so a neighbour needs that much extra
// room. The generator is touched just for the reeds: switching them on or off for a pond shifts
// the random details drawn after it.
void pond(QPainter& p, const QRectF& r, bool reeds, Rng& rng) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 110, 80));
    p.drawEllipse(r.adjusted(-1.2, -1.2, 1.2, 1.2));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, tint(pal::water, -25));
    g.setColorAt(1, tint(pal::water, 10));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QPen(QColor(200, 230, 250, 170), 0.7));
    for (int i = 0; i < 3; ++i) {
        // The glints step down and to the right. For a pond 42 wide and 26 high they start 12.6,
        // 17.64 and 22.68 from its left edge at heights 9.1, 13 and 16.9, and each is 7.56 long,
        // so they stay well within the ellipse.
        const double y = r.top() + r.height() * (0.35 + 0.15 * i);
        const double x = r.left() + r.width() * (0.3 + 0.12 * i);
        p.drawLine(QPointF(x, y), QPointF(x + r.width() * 0.18, y));
    }
    if (reeds) {
        for (int i = 0; i < 14; ++i) {
            // The angle is in radians with y pointing down, so 2.3 lies at the lower left of the
            // ellipse and 4.2 at the upper left. The cosine is negative over that whole range,
            // which keeps the reeds on the left shore.
            const double a = rng.range(2.3, 4.2);
            const QPointF q(r.center().x() + std::cos(a) * r.width() * 0.5,
                            r.center().y() + std::sin(a) * r.height() * 0.5);
            p.setPen(QPen(QColor(70, 110, 40), 0.7));
            p.drawLine(q, q + QPointF(rng.range(-1, 1), -rng.range(2.5, 4.5)));
            // About four reeds in ten get a brown head. It sits at a fixed height of 3 to 4.2
            // above the root, straight up, and doesn't follow the random lean or length of the
            // blade.
            if (rng.chance(0.4)) {
                p.setPen(QPen(QColor(110, 70, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(q + QPointF(0, -3), q + QPointF(0, -4.2));
            }
        }
    }
    p.restore();
}

// Draws a bench 6 by 2 centred on c, or 2 by 6 when vertical. The pale strip lies on the upper
// long side, or on the left long side when vertical, so the light still comes from the upper left
// after turning.
void bench(QPainter& p, const QPointF& c, bool vertical = false) {
    const QRectF r =
        vertical ? QRectF(c.x() - 1, c.y() - 3, 2, 6) : QRectF(c.x() - 3, c.y() - 1, 6, 2);
    castShadow(p, r, 2);
    p.fillRect(r, QColor(130, 88, 50));
    p.fillRect(vertical ? QRectF(r.left(), r.top(), 0.7, r.height())
                        : QRectF(r.left(), r.top(), r.width(), 0.7),
               QColor(170, 120, 70));
}

// Draws a shadow line, the rail and then posts at steps of 4 measured from a. The posts are not
// stretched to fit: a fence 24 long has posts at 0, 4 and so on up to 24, while one 50 long has
// its last post at 48 and ends in bare rail.
void fenceLine(QPainter& p, const QPointF& a, const QPointF& b, const QColor& c) {
    p.save();
    p.setPen(QPen(QColor(30, 40, 20, 70), 0.8));
    p.drawLine(a + QPointF(0.8, 0.8), b + QPointF(0.8, 0.8));
    p.setPen(QPen(c, 0.7));
    p.drawLine(a, b);
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    p.setPen(QPen(tint(c, -30), 1.2));
    for (double t = 0; t <= len; t += 4) {
        const QPointF q = a + (b - a) * (t / len);
        p.drawPoint(q);
    }
    p.restore();
}

// Oblique upright cylinder: tanks, silos, towers.
void cylinder(QPainter& p, const QPointF& topCentre, double r, double h, const QColor& c,
              const QColor& top) {
    // Bounding box of the whole upright shape, from the upper rim of the top ellipse to the lower
    // rim of the bottom one. Both ellipses have a half height of 0.45 r, hence the 0.9 r added to
    // h. A silo with r = 7 and h = 30 gives a box 14 wide and 36.3 high, which casts the shadow.
    const QRectF visual(topCentre.x() - r, topCentre.y() - r * 0.45, 2 * r, h + r * 0.9);
    castShadow(p, visual, h * 0.8);
    p.save();
    p.setPen(Qt::NoPen);
    // Both ends of the gradient have the same y, so the tone changes across the width alone. The
    // brightest stop at 0.3 puts the highlight left of the middle and makes the flat rectangle
    // look round.
    QLinearGradient g(QPointF(topCentre.x() - r, 0), QPointF(topCentre.x() + r, 0));
    g.setColorAt(0, tint(c, 10));
    g.setColorAt(0.3, tint(c, 28));
    g.setColorAt(1, tint(c, -35));
    p.setBrush(g);
    p.drawRect(QRectF(topCentre.x() - r, topCentre.y(), 2 * r, h));
    // The foot uses the same brush as the shaft, so its lower half continues the side without a
    // seam. The lid is painted after both and hides the straight upper edge of the shaft.
    p.drawEllipse(QPointF(topCentre.x(), topCentre.y() + h), r, r * 0.45);
    p.setBrush(top);
    p.drawEllipse(topCentre, r, r * 0.45);
    p.setPen(QPen(tint(top, -25), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(topCentre, r * 0.8, r * 0.36);
    p.restore();
}

void awning(QPainter& p, const QRectF& r, const QColor& a, const QColor& b) {
    castShadow(p, r, 6);
    p.save();
    // The stripe count comes from a wish for about 2.5 units each, and the width is then
    // recalculated to fill r exactly: a 22 wide awning gives 8.8, cut to 8 stripes of 2.75. The
    // minimum of three also keeps the division below away from zero on a very narrow awning.
    const int stripes = std::max(3, static_cast<int>(r.width() / 2.5));
    const double w = r.width() / stripes;
    for (int i = 0; i < stripes; ++i) {
        const QColor c = (i % 2) ? b : a;
        // The extra 0.05 makes neighbouring stripes overlap a little, since antialiased edges that
        // merely touch would let the background shine through. The upper 45 percent is lighter
        // than the rest, which reads as a fold in the cloth.
        p.fillRect(QRectF(r.left() + i * w, r.top(), w + 0.05, r.height() * 0.45), tint(c, 12));
        p.fillRect(
            QRectF(r.left() + i * w, r.top() + r.height() * 0.45, w + 0.05, r.height() * 0.55), c);
    }
    // Scalloped valance along the front edge.
    p.setPen(Qt::NoPen);
    // This needs its own pass after the stripes. The half-round flaps are centred on the bottom
    // edge, so their upper halves lie over the cloth and their lower halves hang 0.9 below r; use
    // the same parity test as above or the flaps change colour against their stripes.
    for (int i = 0; i < stripes; ++i) {
        p.setBrush(tint((i % 2) ? b : a, -20));
        p.drawEllipse(QPointF(r.left() + (i + 0.5) * w, r.bottom()), w * 0.5, 0.9);
    }
    p.restore();
}

// Draws a wooden box with a dark inside and five pieces of fruit in slightly varied shades. The
// fruit centres keep 1 unit from the edge and the radius is 0.9, so nothing spills out. The box
// must therefore be more than 2 units wide and high, as the ranges would otherwise be reversed.
void crate(QPainter& p, const QRectF& r, const QColor& fruit, Rng& rng) {
    p.fillRect(r, QColor(170, 130, 80));
    p.fillRect(r.adjusted(0.5, 0.5, -0.5, -0.5), QColor(120, 86, 50));
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(tint(fruit, static_cast<int>(rng.range(-15, 20))));
        p.drawEllipse(
            QPointF(rng.range(r.left() + 1, r.right() - 1), rng.range(r.top() + 1, r.bottom() - 1)),
            0.9, 0.9);
    }
    p.restore();
}

// Draws a figure seen from above: a shadow, the shoulders in the shirt colour and a head slightly
// further up. The point c is the middle of the shoulders. No random values are used, so people can
// be added to a scene without disturbing its other details.
void person(QPainter& p, const QPointF& c, const QColor& shirt) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 70));
    p.drawEllipse(c + QPointF(1, 1), 1.3, 0.8);
    p.setBrush(shirt);
    p.drawEllipse(c, 1.3, 1.1);
    p.setBrush(QColor(90, 60, 40));
    p.drawEllipse(c + QPointF(0, -0.7), 0.7, 0.7);
    p.restore();
}

// Writes text as a filled outline fitted into box. The outline is made at size 40 and then scaled
// by the smaller of the two ratios, so the letters keep their proportions and are centred on the
// side that has room to spare. Bounds of 200 by 30 in a box of 48 by 7 give min(0.24, 0.233), so
// the height decides. The text must have a visible outline, because both ratios divide by its
// bounds.
void signText(QPainter& p, const QString& text, const QRectF& box, const QColor& c,
              bool bold = true) {
    const QString family = fontFamily(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    QPainterPath t = textPath(text, family, 40, bold);
    const QRectF b = t.boundingRect();
    const double s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform m;
    // QTransform applies the last added step first. The outline is moved so that its centre lies
    // at the origin, then scaled, then moved to the centre of the box; in another order the scale
    // would also change the offset.
    m.translate(box.center().x(), box.center().y());
    m.scale(s, s);
    m.translate(-b.center().x(), -b.center().y());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(m.map(t));
    p.restore();
}

// Marks a court that is longer in x than in y: a border 1.5 inside r, an upright halfway line and
// a centre circle with 15 percent of the shorter side as its radius. A pitch of 52 by 38 gets a
// circle of radius 5.7. The brush is cleared so that the surface painted before stays visible.
void courtLines(QPainter& p, const QRectF& r, const QColor& line) {
    p.save();
    p.setPen(QPen(line, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    p.drawLine(QPointF(r.center().x(), r.top() + 1.5), QPointF(r.center().x(), r.bottom() - 1.5));
    p.drawEllipse(r.center(), std::min(r.width(), r.height()) * 0.15,
                  std::min(r.width(), r.height()) * 0.15);
    p.restore();
}

// Draws a level track whose middle is y: a ballast bed 7 high, sleepers at steps of 2.5 and two
// rails with a thin glint on top. The order matters, as the rails must lie over the sleepers. From
// x0 = 5 to x1 = 95 there are 36 sleepers, the first at 6 and the last at 93.5.
void rails(QPainter& p, double y, double x0, double x1) {
    p.save();
    p.fillRect(QRectF(x0, y - 3.5, x1 - x0, 7), QColor(150, 140, 125));
    for (double x = x0 + 1; x < x1; x += 2.5)
        p.fillRect(QRectF(x, y - 2.8, 1.2, 5.6), QColor(110, 80, 55));
    p.fillRect(QRectF(x0, y - 2, x1 - x0, 0.8), QColor(80, 80, 85));
    p.fillRect(QRectF(x0, y + 1.2, x1 - x0, 0.8), QColor(80, 80, 85));
    p.fillRect(QRectF(x0, y - 2, x1 - x0, 0.3), QColor(210, 210, 215));
    p.fillRect(QRectF(x0, y + 1.2, x1 - x0, 0.3), QColor(210, 210, 215));
    p.restore();
}

// Draws a red buffer with a white upper edge across the track. The y given here has to be the same
// middle line that was given to rails, and the call has to follow it or the ballast covers the
// buffer.
void tracksEnd(QPainter& p, double y, double x) {
    p.fillRect(QRectF(x - 1, y - 3, 2, 6), QColor(200, 50, 40));
    p.fillRect(QRectF(x - 1, y - 3, 2, 1), QColor(240, 240, 240));
}

// Draws a carriage from above. The light body is inset unevenly over a dark one, 0.3 at the top
// but 0.8 at the bottom, so the dark rim looks like the shaded side wall. For a car standing on
// its track, r should be centred on the y passed to rails.
void railCar(QPainter& p, const QRectF& r, const QColor& body, const QColor& stripe) {
    castShadow(p, r, 4);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(tint(body, -25));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(body);
    p.drawRoundedRect(r.adjusted(0.3, 0.3, -0.4, -0.8), 1.3, 1.3);
    p.fillRect(QRectF(r.left() + 1, r.center().y() - 0.6, r.width() - 2, 1.2), stripe);
    p.fillRect(QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 0.6), QColor(200, 200, 200));
    p.restore();
}

// Draws a post of height h standing on base. The shadow lies on the ground and runs 0.45 h to the
// right and 0.2 h down, the same slope as for floodlight and pylon, so tall thin things in one
// scene agree. A height of 6 gives a shadow ending 2.7 right of the base and 1.2 below it.
void lamp(QPainter& p, const QPointF& base, double h) {
    p.save();
    p.setPen(QPen(QColor(20, 30, 10, 70), 0.8));
    p.drawLine(base, base + QPointF(h * 0.45, h * 0.2));
    p.setPen(QPen(QColor(70, 72, 78), 0.8));
    p.drawLine(base, base - QPointF(0, h));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(base - QPointF(0, h), 1.2, 0.8);
    p.restore();
}

void floodlight(QPainter& p, const QPointF& base, double h) {
    p.save();
    p.setPen(QPen(QColor(20, 30, 10, 70), 1));
    p.drawLine(base, base + QPointF(h * 0.45, h * 0.2));
    p.setPen(QPen(QColor(90, 92, 98), 1));
    p.drawLine(base, base - QPointF(0, h));
    // The lamp panel overlaps the top of the mast by 0.5 so that no gap shows. For a base at y =
    // 28 and a height of 18 the mast ends at 10 and the panel spans 7.5 to 10.5; low bases with
    // tall masts would push it past the upper edge of the lot.
    const QRectF head(base.x() - 3, base.y() - h - 2.5, 6, 3);
    p.fillRect(head, QColor(60, 62, 70));
    p.fillRect(head.adjusted(0.5, 0.5, -0.5, -0.5), QColor(250, 250, 220));
    p.restore();
}

// Draws a loaded pallet of 5 by 5 centred on c, with a light strip at the back and a dark one at
// the front to suggest height. Rows of pallets need a spacing above 5 to show ground between them.
void pallet(QPainter& p, const QPointF& c, const QColor& load) {
    const QRectF r(c.x() - 2.5, c.y() - 2.5, 5, 5);
    castShadow(p, r, 3);
    p.fillRect(r, load);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), tint(load, 25));
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), tint(load, -30));
}

// Draws a mound of loose material about 2.4 r wide. It takes no generator: its grain comes from a
// fixed formula, so heaps can be added or moved without affecting the random details around them,
// and they share one pattern scaled by r.
void heap(QPainter& p, const QPointF& c, double r, const QColor& col) {
    ellipseShadow(p, c + QPointF(r * 0.55, r * 0.2), r * 1.2, r * 0.5);
    p.save();
    p.setPen(Qt::NoPen);
    // A rounded mound, lit from the upper left like everything else.
    QPainterPath m;
    // The outline starts at the left foot, climbs to a crest about 0.72 r above c and comes down
    // to the right foot. The last curve closes the front: its ends lie 0.35 r below c and its
    // control point 0.65 r below, so the front edge sags to 0.5 r at the middle.
    m.moveTo(c.x() - r * 1.2, c.y() + r * 0.35);
    m.cubicTo(c.x() - r * 0.95, c.y() - r * 0.45, c.x() - r * 0.35, c.y() - r * 0.75,
              c.x() + r * 0.05, c.y() - r * 0.72);
    m.cubicTo(c.x() + r * 0.6, c.y() - r * 0.65, c.x() + r * 1.0, c.y() - r * 0.1, c.x() + r * 1.2,
              c.y() + r * 0.35);
    m.quadTo(c.x(), c.y() + r * 0.65, c.x() - r * 1.2, c.y() + r * 0.35);
    QLinearGradient g(c.x() - r, c.y() - r * 0.6, c.x() + r * 0.8, c.y() + r * 0.4);
    g.setColorAt(0, tint(col, 25));
    g.setColorAt(0.45, col);
    g.setColorAt(1, tint(col, -30));
    p.setBrush(g);
    p.drawPath(m);
    // Grain: a fixed scatter of lumps, lighter on the sunny side.
    p.setClipPath(m, Qt::IntersectClip);
    for (int i = 0; i < 24; ++i) {
        // Keeping the fraction of i times a constant spreads the points without clumps or random
        // numbers, and the rest maps 0..1 to -1..1. For i = 1 this gives u = 0.236 and v = 0.428.
        // The two constants must differ, or the lumps would fall on a few slanted lines.
        const double u = std::fmod(i * 0.618034, 1.0) * 2 - 1;
        const double v = std::fmod(i * 0.414214 + 0.3, 1.0) * 2 - 1;
        // The scatter fills a box a little different from the mound, and some lumps fall outside
        // its curved outline. The clip set above cuts those off, and the restore at the end
        // removes that clip again.
        const QPointF q = c + QPointF(u * r * 1.1, v * r * 0.6);
        p.setBrush(u < 0 ? tint(col, 35) : tint(col, -40));
        p.drawEllipse(q, r * 0.07 + 0.3, r * 0.05 + 0.3);
    }
    p.restore();
}

// ---------------------------------------------------------------- empty lots

void b1(QPainter& p, Rng& rng) {
    // Like the other lot painters, this one starts with lotBase, because the ground has to lie
    // beneath the rest. What follows is just grass, with roots anywhere in the default area.
    lotBase(p, rng);
    tufts(p, rng, 9);
}

void b2(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    tufts(p, rng, 8);
    // The tree comes after the grass so that its crown covers the tufts under it. Its size of 17
    // makes it the dominant feature of the lot; the bush and the flowers are kept in the lower
    // corners clear of it.
    tree(p, rng, QPointF(46, 44), 17);
    bush(p, rng, QPointF(78, 78), 5);
    flowers(p, rng, QRectF(14, 74, 18, 10), 7);
}

void b3(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    tufts(p, rng, 10);
    // Four bushes form two pairs, and in both the second is smaller, differently tinted and drawn
    // over the first, so they read as clumps and not as separate balls.
    bush(p, rng, QPointF(26, 30), 8);
    bush(p, rng, QPointF(38, 24), 6, QColor(70, 140, 60));
    bush(p, rng, QPointF(70, 62), 9);
    bush(p, rng, QPointF(58, 74), 5, QColor(90, 140, 50));
    flowers(p, rng, QRectF(15, 56, 26, 22), 26);
    flowers(p, rng, QRectF(60, 18, 22, 16), 18);
}

void b4(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    tufts(p, rng, 10);
    QPainterPath route;
    // The trail enters at the bottom edge and leaves at the right. The two curves meet at (58,
    // 40), and the control points on either side, (64, 62) and (54, 24), lie nearly in line with
    // it, so the joint shows no kink. Move the three together if the trail is changed.
    route.moveTo(30, 96);
    route.cubicTo(34, 70, 64, 62, 58, 40);
    route.cubicTo(54, 24, 70, 12, 96, 12);
    path(p, route, 6, QColor(190, 160, 112));
    stone(p, QPointF(20, 36), 3.5);
    stone(p, QPointF(74, 76), 2.5);
    bush(p, rng, QPointF(80, 40), 6);
    // This second batch of grass comes after the trail on purpose of order: its area of 60 to 70
    // by 20 to 40 touches the edge of the trail, and tufts drawn earlier would vanish under it
    // there.
    tufts(p, rng, 6, QRectF(60, 20, 10, 20));
}

void b5(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    tufts(p, rng, 10);
    // The reeds take random values, so the bush and the flowers below depend on this call having
    // come first. The bank, which reaches 1.2 beyond the given rectangle, stays clear of the stone
    // at (70, 74).
    pond(p, QRectF(26, 40, 42, 26), true, rng);
    bush(p, rng, QPointF(78, 26), 7);
    stone(p, QPointF(70, 74), 2.5);
    flowers(p, rng, QRectF(14, 16, 20, 12), 10);
}

void b6(QPainter& p, Rng& rng) {
    lotBase(p, rng, tint(pal::grass, -4));
    // Tall weeds: long blades leaning with the wind, seed heads on top.
    p.save();
    for (int i = 0; i < 170; ++i) {
        const QPointF q(rng.range(8, 92), rng.range(12, 94));
        // Thins the weeds in a window from 40 to 70 by 30 to 60, where about seven blades in ten
        // are dropped, so the fence and the board drawn later don't stand in a thicket. The chance
        // is tested just for points inside the window, because && stops at the first false part.
        if (QRectF(40, 30, 30, 30).contains(q) && rng.chance(0.7))
            continue;
        const QColor c = rng.chance(0.3) ? QColor(150, 160, 70) : tint(pal::grassDark, -10);
        p.setPen(QPen(c, 0.7));
        // The sideways shift runs from -1 to 2, so on average the tips lean to the right. The tip
        // is kept in a variable because the seed head has to sit exactly on it.
        const QPointF top = q + QPointF(rng.range(-1, 2), -rng.range(3, 6));
        p.drawLine(q, top);
        if (rng.chance(0.25)) {
            p.setPen(QPen(QColor(200, 190, 120), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPoint(top);
        }
    }
    p.restore();
    // What is left of an old fence: posts, one still carrying its rails, and
    // a board lying in the weeds.
    for (int i = 0; i < 4; ++i) {
        // Four posts stand 10 apart and rise by 0.5 from one to the next, with tops at 34, 33.5,
        // 33 and 32.5. The upper rail below runs from 40 to 62 and so reaches the third post, the
        // lower one from 40 to 52 reaches the second, and the fourth post stands free.
        const QRectF post(40 + i * 10, 34 - i * 0.5, 2.4, 11);
        castShadow(p, post, 7);
        p.fillRect(post, QColor(118, 86, 54));
        p.fillRect(QRectF(post.left(), post.top(), 0.8, post.height()), QColor(164, 124, 82));
        p.fillRect(QRectF(post.left(), post.top(), post.width(), 1), QColor(88, 64, 40));
    }
    p.fillRect(QRectF(40, 37, 22, 1.6), QColor(150, 112, 72));
    p.fillRect(QRectF(40, 41, 12, 1.6), QColor(140, 104, 66));
    p.save();
    // Moves the origin to the board and turns it, so the board can be drawn as a plain rectangle
    // around it. The shadow is drawn in the same turned frame. The restore that follows is needed,
    // since the flowers use lot coordinates again.
    p.translate(64, 50);
    p.rotate(14);
    castShadow(p, QRectF(-7, 0, 14, 2), 1.5);
    p.fillRect(QRectF(-7, 0, 14, 2), QColor(150, 112, 72));
    p.restore();
    flowers(p, rng, QRectF(14, 70, 20, 16), 8);
}

void b7(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    tufts(p, rng, 12);
    // The three stones on the left overlap. The big one is drawn first and the smaller ones, whose
    // centres lie further down, come after it, so they appear to stand in front.
    stone(p, QPointF(36, 58), 7);
    stone(p, QPointF(46, 64), 4.5, QColor(160, 152, 140));
    stone(p, QPointF(28, 66), 3);
    stone(p, QPointF(72, 30), 3.5);
    tree(p, rng, QPointF(72, 70), 10, QColor(80, 140, 60));
    bush(p, rng, QPointF(24, 24), 5);
    flowers(p, rng, QRectF(52, 14, 18, 12), 9);
}

void b8(QPainter& p, Rng& rng) {
    // An old orchard: fruit trees in rows with mown strips between.
    lotBase(p, rng);
    p.save();
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(10, 18 + i * 27, 80, 7), QColor(122, 174, 80));
    p.restore();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // The trees stand 27 apart both ways, and the odd middle row is moved 3 to the right:
            // x is 22, 49 and 76 in the outer rows but 25, 52 and 79 in the middle one. The slight
            // stagger keeps the orchard from looking like a printed grid.
            const QPointF c(22 + i * 27 + (j % 2) * 3, 20 + j * 27);
            tree(p, rng, c, 9, QColor(76, 140, 56));
            p.save();
            p.setPen(Qt::NoPen);
            // Six red fruits are scattered over the crown, so they have to follow the tree call.
            // They take random values too, which means that a change in their number alters the
            // next tree as well as its fruit.
            p.setBrush(QColor(220, 50, 40));
            for (int k = 0; k < 6; ++k)
                p.drawEllipse(c + QPointF(rng.range(-6, 6), rng.range(-6, 5)), 1.1, 1.1);
            p.restore();
        }
    }
}

void b9(QPainter& p, Rng& rng) {
    // A small ploughed field with a strip of young crop and a tool shed.
    lotBase(p, rng);
    const QRectF field(10, 10, 80, 62);
    p.fillRect(field, QColor(136, 100, 64));
    speckle(p, rng, field, QColor(136, 100, 64), 14, 0.4);
    p.save();
    // Furrows come every 3.5 units as a dark groove 1.3 high with a light ridge 0.6 high directly
    // above it. That pairing gives the flat brown field its relief; the speckle drawn before
    // supplies the grain between them.
    for (double y = field.top() + 2; y < field.bottom(); y += 3.5) {
        p.fillRect(QRectF(field.left(), y, field.width(), 1.3), QColor(106, 76, 48));
        p.fillRect(QRectF(field.left(), y - 0.6, field.width(), 0.6), QColor(160, 122, 82));
    }
    // The crop uses the same step of 3.5 as the furrows but starts one unit lower, so the plants
    // keep the same place relative to the grooves. The limit of 22 from the field's top gives six
    // rows, at y = 13 up to 30.5.
    for (double y = field.top() + 3; y < field.top() + 22; y += 3.5) {
        for (double x = field.left() + 2; x < field.right() - 1; x += 2.2)
            p.fillRect(QRectF(x, y, 1.4, 1.4), QColor(96, 160, 60));
    }
    p.restore();
    // The shed's roof ends at y = 84 and its height is 7, which puts the foot at 91. The door
    // below spans 86 to 91 and so stands on that line; a change in the position or height has to
    // be carried over to the door by hand.
    Block shed{QRectF(66, 76, 16, 8), 7, QColor(120, 96, 70), QColor(150, 116, 80), Roof::GableH};
    drawBlock(p, shed);
    door(p, QRectF(71, 86, 4, 5), QColor(90, 64, 40));
    fenceLine(p, QPointF(10, 74), QPointF(60, 74), QColor(170, 140, 100));
    bush(p, rng, QPointF(20, 84), 5);
}

void b10(QPainter& p, Rng& rng) {
    // A patch of woodland left standing between the streets.
    lotBase(p, rng, tint(pal::grass, -10));
    tufts(p, rng, 14);
    struct T {
        double x, y, r;
        bool pine;
    };
    // The entries go roughly from back to front, one line of three per row of the wood. They are
    // painted in this order, so crowns further down overlap those behind. A new tree belongs in
    // the row that fits its y.
    const T trees[] = {{22, 20, 9, true},   {46, 16, 8, false}, {74, 20, 10, true},
                       {32, 42, 10, false}, {62, 42, 9, true},  {84, 50, 7, false},
                       {18, 60, 8, true},   {44, 66, 10, true}, {72, 70, 9, false},
                       {26, 84, 7, false},  {56, 86, 7, true},  {84, 86, 6, true}};
    // The conifer call takes no generator while tree does. Turning an entry from one kind into the
    // other therefore also changes the look of the broad-leaved trees after it.
    for (const T& t : trees) {
        if (t.pine)
            conifer(p, QPointF(t.x, t.y), t.r);
        else
            tree(p, rng, QPointF(t.x, t.y), t.r, QColor(66, 132, 54));
    }
}

// The layers follow the order in which rubble would pile up: earth, the foundation outline, a wall
// stump on its back edge, three heaps, loose pieces across them and finally beams and a stone.
// Loose pieces drawn before the heaps would be buried by them.
void b0(QPainter& p, Rng& rng) {
    // Rubble: trampled earth, heaps of broken brick and concrete, a wall stump.
    lotBase(p, rng, QColor(150, 126, 96));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(120, 100, 80), 25, 0.3);
    p.save();
    // The old foundation outline.
    p.setPen(QPen(QColor(170, 166, 156), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(16, 18, 64, 56));
    p.restore();
    // The stump's top spans y = 14 to 18, and 18 is also the upper side of the foundation outline,
    // while both start at x = 16. That makes the stump look like a standing remainder of the same
    // wall.
    const Block stump{QRectF(16, 14, 26, 4), 9, QColor(150, 146, 136), QColor(170, 100, 76)};
    drawBlock(p, stump);
    heap(p, QPointF(56, 44), 14, QColor(150, 100, 80));
    heap(p, QPointF(34, 60), 10, QColor(160, 156, 146));
    heap(p, QPointF(70, 76), 8, QColor(140, 96, 74));
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 110; ++i) {
        const QPointF q(rng.range(10, 90), rng.range(24, 92));
        const double s = rng.range(1, 2.6);
        const QColor c = rng.chance(0.6) ? QColor(170, 90, 66) : QColor(175, 172, 164);
        p.setBrush(tint(c, static_cast<int>(rng.range(-20, 20))));
        // The pieces need a save and restore of their own, because translate and rotate add up;
        // without the inner pair the turns and offsets of earlier pieces would carry over to later
        // ones. The rectangle lies around the origin, so a piece turns about its middle.
        p.save();
        p.translate(q);
        p.rotate(rng.range(0, 90));
        p.drawRect(QRectF(-s / 2, -s / 3, s, s * 0.66));
        p.restore();
    }
    p.restore();
    // Beams sticking out of the debris.
    p.save();
    p.setPen(QPen(QColor(110, 80, 50), 1.6));
    p.drawLine(QPointF(46, 38), QPointF(62, 30));
    p.drawLine(QPointF(24, 62), QPointF(36, 52));
    p.restore();
    stone(p, QPointF(84, 30), 3, QColor(170, 168, 160));
}

// ---------------------------------------------------------------- housing

void house(QPainter& p, Rng& rng, double x, double y, const QColor& roofC, const QColor& wallC,
           Roof kind) {
    // The point (x, y) is the upper left corner of the roof, not of the whole house. With a roof
    // 15 deep and a height of 9 the house needs 24 units downwards as well as 24 across. No random
    // values are taken, so the four houses of the estate don't affect its trees and flowers.
    const Block h{QRectF(x, y, 24, 15), 9, roofC, wallC, kind};
    drawBlock(p, h);
    const QRectF w = h.wall();
    // The door takes the strip from 4 to 7 units from the left of the wall, and the windows get an
    // area that starts at 8, so they can't collide. The door is placed from the bottom of the wall
    // and thus stays on the ground if the height is changed.
    door(p, QRectF(w.left() + 4, w.bottom() - 6, 3, 6), QColor(120, 70, 40));
    windows(p, QRectF(w.left() + 8, w.top(), 16, w.height() - 1), 2, 1, 3.5, 3.5);
    // A small chimney on the lit slope.
    const QRectF ch(x + 17, y + 2, 2.5, 4);
    castShadow(p, ch, 3);
    p.fillRect(ch, pal::brick);
    p.fillRect(QRectF(ch.left(), ch.top(), ch.width(), 1), QColor(60, 40, 30));
    (void)rng;
}

// A paved lane at y = 48 to 52 cuts the lot in half and two hedges at x = 48.5 to 51.5 cut the
// halves in two. The hedges stop one unit short of the lane on either side, which leaves the
// crossing open. Houses, plants and cars are then placed by hand in the four gardens.
void a11(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    // Four gardens split by hedges, each with a house near the street.
    p.save();
    p.fillRect(QRectF(5, 48, 90, 4), pal::paving);
    p.restore();
    hedge(p, QRectF(48.5, 6, 3, 41));
    hedge(p, QRectF(48.5, 53, 3, 41));
    house(p, rng, 10, 10, pal::tile, pal::plaster, Roof::Hip);
    house(p, rng, 60, 10, pal::slate, QColor(240, 236, 226), Roof::GableH);
    house(p, rng, 10, 58, QColor(150, 70, 50), QColor(226, 208, 170), Roof::GableH);
    house(p, rng, 62, 58, pal::tile, QColor(236, 226, 206), Roof::Hip);
    // Back gardens: a tree, a flower bed, a car on the drive.
    tree(p, rng, QPointF(40, 40), 6);
    tree(p, rng, QPointF(90, 89), 5, QColor(80, 140, 60));
    flowers(p, rng, QRectF(60, 38, 18, 6), 12);
    flowers(p, rng, QRectF(10, 86, 16, 6), 10);
    p.fillRect(QRectF(37, 60, 9, 34), QColor(176, 170, 158));
    // The car's x of 41.5 is the middle of the drive painted above, which spans 37 to 46. The
    // drive has to come first, or it would cover the car.
    car(p, QPointF(41.5, 80), QColor(40, 90, 170), true);
    p.fillRect(QRectF(88, 24, 7, 22), QColor(176, 170, 158));
    bush(p, rng, QPointF(12, 44), 3.5);
    bush(p, rng, QPointF(56, 90), 3.5);
}

// Draws a tall slab of flats with a car park and a strip of green below. The facade is a grid of
// seven floors 6 apart and eight columns 9.6 apart, worked out from the wall rectangle, so it
// moves along if the block is moved.
void a12(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block blk{QRectF(10, 8, 80, 18), 46, QColor(150, 150, 146), QColor(226, 222, 212)};
    drawBlock(p, blk);
    roofBox(p, QRectF(24, 12, 8, 6));
    roofBox(p, QRectF(64, 12, 8, 6));
    const QRectF w = blk.wall();
    // Panel joints and balcony stacks in alternating colours.
    p.save();
    for (int j = 0; j < 7; ++j) {
        const double y = w.top() + 2 + j * 6;
        for (int i = 0; i < 8; ++i) {
            const double x = w.left() + 3 + i * 9.6;
            p.fillRect(QRectF(x, y, 4, 3.4), pal::glass);
            p.fillRect(QRectF(x, y, 1.8, 1.4), tint(pal::glass, 35));
            if (i % 2 == 1) {
                // Balconies exist in the odd columns, and i / 2 counts them as 0, 1, 2 and 3.
                // Columns 1 and 5 thus become blue and columns 3 and 7 orange, so whole vertical
                // stacks share a colour.
                const QColor bal = (i / 2) % 2 ? QColor(220, 140, 60) : QColor(90, 150, 190);
                p.fillRect(QRectF(x - 0.5, y + 2.4, 5, 2.2), bal);
                p.fillRect(QRectF(x - 0.5, y + 4.6, 5, 0.6), tint(bal, -35));
            }
        }
    }
    p.restore();
    door(p, QRectF(w.left() + 22, w.bottom() - 5, 5, 5), QColor(80, 60, 40));
    door(p, QRectF(w.left() + 56, w.bottom() - 5, 5, 5), QColor(80, 60, 40));
    parkingLot(p, QRectF(8, 62, 84, 14), 8, false);
    const QColor cols[] = {QColor(200, 40, 40), QColor(240, 240, 240), QColor(40, 80, 160),
                           QColor(60, 60, 60), QColor(220, 200, 60)};
    for (int i = 0; i < 10; ++i) {
        // Leaves two spaces empty. The jump comes before the colour is picked, so an empty space
        // takes no random value. Cars stand at 12 + 8i, the middle of strips 8 wide counted from
        // the left edge of the car park at x = 8.
        if (i == 3 || i == 7)
            continue;
        car(p, QPointF(12 + i * 8, 70), cols[rng.pick(5)], true);
    }
    tree(p, rng, QPointF(16, 86), 6);
    tree(p, rng, QPointF(84, 86), 6);
    bench(p, QPointF(50, 86));
    flowers(p, rng, QRectF(30, 82, 40, 8), 14);
}

void a13(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block main{QRectF(10, 10, 54, 18), 15, QColor(160, 84, 60), QColor(240, 226, 180),
                     Roof::GableH};
    drawBlock(p, main);
    windows(p, main.wall().adjusted(2, 0, -2, -1), 7, 2, 3.5, 3.4);
    // The roof ends at y = 28 and the height is 15, so the building stands on y = 43. The door is
    // written in lot coordinates, 37 plus 6, to end on the same line and must be moved along with
    // the block.
    door(p, QRectF(33, 37, 6, 6), QColor(110, 80, 50));
    // A glazed veranda facing the garden.
    const Block wing{QRectF(66, 16, 24, 28), 12, QColor(160, 84, 60), QColor(240, 226, 180),
                     Roof::GableV};
    drawBlock(p, wing);
    windows(p, wing.wall().adjusted(1, 1, -1, -1), 3, 1, 4, 5);
    // Garden with a round flower bed, benches and a gravel walk.
    QPainterPath walk;
    // The gravel walk is one route with two parts that both begin below the door at x = 36; the
    // second starts 8 lower, on the way the first one takes down. Both go to path together so that
    // their fork has no dark rim across it.
    walk.moveTo(36, 44);
    walk.cubicTo(36, 60, 20, 64, 20, 80);
    walk.moveTo(36, 52);
    walk.cubicTo(50, 60, 70, 62, 86, 80);
    path(p, walk, 3.5, QColor(214, 200, 170));
    p.save();
    p.setPen(Qt::NoPen);
    // The bare soil comes first and the flowers go on top of it. The flower area of 12 by 8 is
    // about the largest rectangle of that shape that fits into the ellipse of 16 by 12, so the
    // blossoms stay on the soil.
    p.setBrush(QColor(110, 80, 50));
    p.drawEllipse(QPointF(48, 74), 8, 6);
    p.restore();
    flowers(p, rng, QRectF(42, 70, 12, 8), 26);
    bench(p, QPointF(30, 66));
    bench(p, QPointF(62, 84));
    tree(p, rng, QPointF(16, 56), 7);
    tree(p, rng, QPointF(82, 62), 7, QColor(80, 140, 60));
    person(p, QPointF(40, 60), QColor(180, 180, 200));
    person(p, QPointF(56, 62), QColor(200, 120, 120));
    bush(p, rng, QPointF(12, 88), 4);
    bush(p, rng, QPointF(88, 88), 4);
}

// ---------------------------------------------------------------- civic

void a21(QPainter& p, Rng& rng) {
    lotBase(p, rng, pal::paving);
    speckle(p, rng, QRectF(5, 5, 90, 90), pal::paving, 6, 0.3);
    // The tower's roof is 18 deep and its height is 54, so the front reaches from y = 24 down to
    // 78 and takes up most of the left half. The annexe, the car park and the cars are laid out to
    // the right of x = 60 for that reason.
    const Block tower{QRectF(14, 6, 46, 18), 54, QColor(140, 146, 154), QColor(90, 130, 170)};
    drawBlock(p, tower);
    const QRectF w = tower.wall();
    // Curtain wall: floors as bands, mullions, a diagonal sky reflection.
    p.save();
    QLinearGradient g(w.topLeft(), w.bottomRight());
    g.setColorAt(0, QColor(150, 190, 220));
    g.setColorAt(0.5, QColor(70, 110, 150));
    g.setColorAt(1, QColor(50, 80, 120));
    // The glass leaves 1.5 at the right and 1 at the bottom of the wall uncovered, so the edges
    // painted by drawBlock remain visible. The floor lines and mullions below stop at the same
    // margins; change them together.
    p.fillRect(w.adjusted(0, 0, -1.5, -1), g);
    p.setPen(QPen(QColor(220, 228, 235), 0.6));
    for (double y = w.top() + 4; y < w.bottom() - 1; y += 4.5)
        p.drawLine(QPointF(w.left(), y), QPointF(w.right() - 1.5, y));
    p.setPen(QPen(QColor(40, 60, 90), 0.4));
    for (double x = w.left() + 3; x < w.right() - 1.5; x += 3)
        p.drawLine(QPointF(x, w.top()), QPointF(x, w.bottom() - 1));
    QPolygonF glare;
    // A slanted pale band that runs down to the left until it meets the edge of the wall, where it
    // is cut off by hand; hence five corners. Its two long sides have nearly the same slope, 8
    // across in 17 down and 14 across in 30 down, which makes it look like one reflection.
    glare << QPointF(w.left() + 8, w.top()) << QPointF(w.left() + 16, w.top())
          << QPointF(w.left() + 2, w.top() + 30) << QPointF(w.left(), w.top() + 30)
          << QPointF(w.left(), w.top() + 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPolygon(glare);
    p.restore();
    door(p, QRectF(w.center().x() - 4, w.bottom() - 6, 8, 6), QColor(40, 50, 60));
    roofBox(p, QRectF(20, 10, 10, 8));
    roofBox(p, QRectF(40, 12, 6, 5));
    // A lower annexe, an entrance plaza and a few parked cars.
    const Block annex{QRectF(64, 30, 28, 16), 18, QColor(150, 156, 160), QColor(200, 206, 212)};
    drawBlock(p, annex);
    windows(p, annex.wall().adjusted(1, 0, -1, -1), 4, 2, 4, 4);
    parkingLot(p, QRectF(64, 70, 28, 22), 7, false);
    // The car park begins at x = 64 with spaces 7 wide, so their middles are 67.5, 74.5, 81.5 and
    // 88.5. The third is left empty.
    car(p, QPointF(67.5, 81), QColor(30, 30, 30), true);
    car(p, QPointF(74.5, 81), QColor(190, 190, 195), true);
    car(p, QPointF(88.5, 81), QColor(30, 60, 120), true);
    tree(p, rng, QPointF(14, 88), 5);
    tree(p, rng, QPointF(52, 88), 5);
    flowers(p, rng, QRectF(22, 84, 22, 6), 10);
}

// Draws an ordinary white car and paints the markings over it. The car call gets c and the
// direction itself, so it must come before the painter is moved; after that the markings are given
// around the origin with x along the length of the car, and one set of numbers serves both
// directions.
void policeCar(QPainter& p, const QPointF& c, bool vertical) {
    car(p, c, QColor(245, 245, 245), vertical);
    p.save();
    p.translate(c);
    if (vertical)
        p.rotate(90);
    p.fillRect(QRectF(-4.2, 1.2, 8.4, 0.9), QColor(30, 90, 200));
    p.fillRect(QRectF(-4.2, -2.1, 8.4, 0.9), QColor(30, 90, 200));
    p.fillRect(QRectF(-0.8, -1.4, 1.3, 1.4), QColor(40, 120, 255));
    p.fillRect(QRectF(-0.8, 0.0, 1.3, 1.4), QColor(230, 40, 40));
    p.restore();
}

// The station's front is arranged around a blue band from 9 to 15 below the top of the wall: a row
// of windows above it, and under it two groups of 20 at the sides. On a wall 56 wide this leaves
// 16 in the middle for the door of 8.
void a22(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block st{QRectF(10, 12, 56, 20), 24, QColor(130, 134, 140), QColor(238, 238, 232)};
    drawBlock(p, st);
    const QRectF w = st.wall();
    p.fillRect(QRectF(w.left(), w.top() + 9, w.width() - 1.5, 6), QColor(20, 60, 150));
    signText(p, "POLICIE", QRectF(w.left() + 10, w.top() + 9.8, w.width() - 20, 4.4), Qt::white);
    windows(p, QRectF(w.left(), w.top(), w.width(), 9), 6, 1, 4, 4);
    windows(p, QRectF(w.left(), w.top() + 15, 20, 9), 2, 1, 4, 4);
    windows(p, QRectF(w.right() - 20, w.top() + 15, 20, 9), 2, 1, 4, 4);
    door(p, QRectF(w.center().x() - 4, w.bottom() - 8, 8, 8), QColor(20, 50, 120));
    // Radio mast on the roof.
    p.save();
    p.setPen(QPen(QColor(20, 30, 10, 70), 0.8));
    // The mast's shadow goes from the foot at (22, 20) down to the right, and it is drawn before
    // the mast so that the red pole starts on top of it. The short slanted strokes then run along
    // the pole to suggest a lattice.
    p.drawLine(QPointF(22, 20), QPointF(32, 25));
    p.setPen(QPen(QColor(180, 60, 50), 1));
    p.drawLine(QPointF(22, 20), QPointF(22, 3));
    p.setPen(QPen(QColor(230, 230, 230), 0.6));
    for (double y = 5; y < 20; y += 3)
        p.drawLine(QPointF(20.5, y), QPointF(23.5, y + 1.5));
    p.restore();
    roofBox(p, QRectF(44, 16, 10, 6));
    // Yard with patrol cars behind a fence.
    p.fillRect(QRectF(70, 10, 24, 52), QColor(120, 122, 126));
    fenceLine(p, QPointF(70, 10), QPointF(94, 10), QColor(200, 200, 200));
    fenceLine(p, QPointF(70, 10), QPointF(70, 34), QColor(200, 200, 200));
    // The two cars at the top stand upright side by side and the third lies across. All three need
    // the asphalt and the fence to be painted first.
    policeCar(p, QPointF(76, 22), true);
    policeCar(p, QPointF(86, 22), true);
    policeCar(p, QPointF(82, 50), false);
    // Flag and a kerb-side planting.
    p.fillRect(QRectF(10, 70, 56, 22), pal::paving);
    p.save();
    p.setPen(QPen(QColor(200, 200, 200), 0.8));
    p.drawLine(QPointF(16, 84), QPointF(16, 64));
    p.restore();
    // The flag is made of a white stripe and a red one, each 1.6 high, and a blue wedge on the
    // pole side. The wedge reaches from the top of the white to the bottom of the red with its tip
    // on the line between them, so it has to be drawn last.
    p.fillRect(QRectF(16.4, 64, 7, 1.6), Qt::white);
    p.fillRect(QRectF(16.4, 65.6, 7, 1.6), QColor(210, 30, 40));
    QPolygonF tri;
    tri << QPointF(16.4, 64) << QPointF(20, 65.6) << QPointF(16.4, 67.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 150));
    p.drawPolygon(tri);
    tree(p, rng, QPointF(82, 82), 7);
    bush(p, rng, QPointF(60, 86), 4);
    person(p, QPointF(44, 78), QColor(30, 60, 140));
}

// Puts a ladder and two blue lights on a truck 22 long. As with the patrol car, the truck is drawn
// in lot coordinates first and the extras follow in a frame moved to c. The lights lie at positive
// x, so with vertical set the turn of 90 degrees puts them at the lower end.
void fireEngine(QPainter& p, const QPointF& c, bool vertical) {
    truck(p, c, QColor(210, 30, 30), QColor(200, 30, 30), vertical, 22);
    p.save();
    p.translate(c);
    if (vertical)
        p.rotate(90);
    // Ladder on the roof and the blue lights.
    p.fillRect(QRectF(-9.5, -1.4, 14, 2.8), QColor(200, 200, 205));
    p.setPen(QPen(QColor(120, 120, 125), 0.4));
    for (double x = -9; x < 4.5; x += 1.5)
        p.drawLine(QPointF(x, -1.4), QPointF(x, 1.4));
    p.fillRect(QRectF(6.8, -2.4, 1, 1.4), QColor(60, 130, 255));
    p.fillRect(QRectF(6.8, 1.0, 1, 1.4), QColor(60, 130, 255));
    p.restore();
}

void a23(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block st{QRectF(8, 14, 60, 18), 22, QColor(120, 70, 56), QColor(236, 228, 214)};
    drawBlock(p, st);
    const QRectF w = st.wall();
    for (int i = 0; i < 3; ++i) {
        // The three gates are 14 wide and 19 apart. A gate starts 6 below the top of the wall and
        // is 16 high, which adds up to the building's height of 22, so it reaches the ground; the
        // apron begins there at y = 54.
        const QRectF d(w.left() + 4 + i * 19, w.top() + 6, 14, 16);
        p.fillRect(d.adjusted(-1, -1, 1, 0), QColor(160, 150, 140));
        p.fillRect(d, QColor(210, 34, 30));
        p.setPen(QPen(QColor(150, 20, 20), 0.5));
        for (double y = d.top() + 2; y < d.bottom(); y += 2)
            p.drawLine(QPointF(d.left(), y), QPointF(d.right(), y));
        p.fillRect(QRectF(d.left(), d.top(), d.width(), 0.8), QColor(240, 90, 80));
    }
    p.fillRect(QRectF(w.left() + 4, w.top() + 1, 52, 3.5), QColor(200, 30, 30));
    signText(p, "HASIČI", QRectF(w.left() + 18, w.top() + 1.4, 24, 2.7), Qt::white);
    // Drill tower for hose drying and ladder practice.
    const Block tower{QRectF(74, 8, 14, 10), 44, QColor(120, 70, 56), QColor(190, 90, 70)};
    drawBlock(p, tower);
    windows(p, tower.wall().adjusted(0, 0, 0, -4), 1, 5, 4, 3.5, QColor(40, 40, 50));
    // Apron and the engine ready to roll out.
    p.fillRect(QRectF(8, 54, 60, 40), QColor(170, 168, 160));
    p.save();
    p.setPen(QPen(QColor(230, 200, 40), 0.8));
    // The marked bays repeat the spacing of 19 used by the gates. Their middles are x = 18, 37 and
    // 56; the two engines below stand on the last two, which leaves the first bay free.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(12 + i * 19, 56, 12, 30));
    p.restore();
    fireEngine(p, QPointF(37, 70), true);
    fireEngine(p, QPointF(56, 76), true);
    tree(p, rng, QPointF(84, 84), 7);
    bush(p, rng, QPointF(78, 64), 4);
    // Hydrant.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 30));
    p.drawEllipse(QPointF(74, 90), 1.5, 1.5);
}

void a24(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block hosp{QRectF(8, 8, 76, 28), 30, QColor(200, 202, 204), QColor(246, 246, 242)};
    drawBlock(p, hosp);
    // Red cross on a white square, visible from the air.
    p.fillRect(QRectF(34, 11, 22, 22), QColor(252, 252, 252));
    // The two red bars are 18 long and 6 wide and cross at (45, 22), the middle of the white
    // square, which leaves a white margin of 2 at their ends.
    p.fillRect(QRectF(42, 13, 6, 18), QColor(220, 30, 36));
    p.fillRect(QRectF(36, 19, 18, 6), QColor(220, 30, 36));
    roofBox(p, QRectF(14, 14, 8, 6));
    roofBox(p, QRectF(66, 20, 10, 8));
    const QRectF w = hosp.wall();
    // The window area ends 9 above the foot of the wall. The wall runs from y = 36 to 66, so the
    // windows stop at 57 and the entrance canopy at 58 has the ground floor to itself.
    windows(p, w.adjusted(1, 0, -2, -9), 9, 3, 4, 3.4, QColor(90, 140, 170));
    // Entrance canopy with a red cross sign.
    const Block canopy{QRectF(36, 58, 20, 6), 4, QColor(230, 230, 230), QColor(120, 120, 120)};
    drawBlock(p, canopy);
    p.fillRect(QRectF(44.5, 58.6, 3, 4.8), QColor(220, 30, 36));
    p.fillRect(QRectF(43.6, 59.5, 4.8, 3), QColor(220, 30, 36));
    p.fillRect(QRectF(66, 60, 26, 34), QColor(120, 122, 126));
    // Ambulance.
    car(p, QPointF(46, 74), QColor(250, 250, 250));
    truck(p, QPointF(76, 74), QColor(245, 245, 245), QColor(250, 250, 250), true, 14);
    // The cross goes over the ambulance drawn just before. Both bars are centred on (76, 73), that
    // is on the vehicle's long axis and one unit above its middle, so they must be moved with it.
    p.fillRect(QRectF(75.2, 70, 1.6, 6), QColor(220, 30, 36));
    p.fillRect(QRectF(73, 72.2, 6, 1.6), QColor(220, 30, 36));
    car(p, QPointF(86, 70), QColor(60, 60, 70), true);
    tree(p, rng, QPointF(16, 80), 8);
    tree(p, rng, QPointF(34, 88), 5, QColor(80, 140, 60));
    bench(p, QPointF(56, 88));
    flowers(p, rng, QRectF(24, 70, 14, 6), 10);
}

void a25(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(150, 150, 144));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(150, 150, 144), 10, 0.4);
    const Block shed{QRectF(8, 8, 56, 18), 16, QColor(100, 130, 110), QColor(210, 200, 170),
                     Roof::GableH};
    drawBlock(p, shed);
    const QRectF w = shed.wall();
    for (int i = 0; i < 3; ++i) {
        const QRectF d(w.left() + 4 + i * 18, w.top() + 3, 13, 13);
        p.fillRect(d, QColor(120, 120, 118));
        p.setPen(QPen(QColor(90, 90, 90), 0.5));
        for (double y = d.top() + 1.5; y < d.bottom(); y += 1.5)
            p.drawLine(QPointF(d.left(), y), QPointF(d.right(), y));
    }
    // Orange municipal vehicles, a snow plough among them.
    const QColor orange(240, 140, 30);
    truck(p, QPointF(18, 56), orange, QColor(120, 110, 100), true, 20);
    truck(p, QPointF(34, 56), orange, orange, true, 18);
    // The plough blade. The truck above it is 18 long and centred on y = 56, so it ends at 65; the
    // blade starts at 65.5 and is 12 wide, broader than the vehicle, to look like a blade mounted
    // across its end.
    p.fillRect(QRectF(28, 65.5, 12, 2), QColor(230, 200, 40));
    car(p, QPointF(50, 52), orange, true);
    // Gravel and salt stores.
    heap(p, QPointF(78, 40), 11, QColor(150, 140, 126));
    heap(p, QPointF(76, 66), 9, QColor(236, 236, 232));
    p.fillRect(QRectF(62, 78, 30, 16), QColor(120, 122, 126));
    fenceLine(p, QPointF(62, 78), QPointF(92, 78), QColor(190, 190, 190));
    for (int i = 0; i < 4; ++i)
        pallet(p, QPointF(68 + i * 7, 86), QColor(230, 180, 60));
    p.save();
    p.setPen(QPen(QColor(230, 200, 40), 0.8));
    p.drawLine(QPointF(10, 82), QPointF(56, 82));
    p.restore();
    // Traffic cones stacked by the gate.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // A cone seen from above is an orange disc with a small white one on the same centre. The
        // brush has to be set again for both, as it changes twice in a round.
        p.setBrush(QColor(240, 100, 30));
        p.drawEllipse(QPointF(14 + i * 5, 90), 1.6, 1.6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(14 + i * 5, 90), 0.6, 0.6);
    }
    (void)rng;
}

void a26(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block sch{QRectF(8, 8, 62, 18), 20, QColor(200, 110, 60), QColor(244, 222, 150),
                    Roof::GableH};
    drawBlock(p, sch);
    const QRectF w = sch.wall();
    windows(p, w.adjusted(1, 0, -2, -2), 7, 2, 5, 4.5);
    door(p, QRectF(w.center().x() - 3, w.bottom() - 6, 6, 6), QColor(70, 120, 60));
    // Clock over the entrance.
    p.setPen(QPen(QColor(60, 60, 60), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(39, 22), 2.6, 2.6);
    // The hands are 1.8 long straight up and 1.4 long to the right, so the clock shows three. The
    // dial at x = 39 is in line with the middle of the wall and with the door, which is worked out
    // from the wall's centre.
    p.drawLine(QPointF(39, 22), QPointF(39, 20.2));
    p.drawLine(QPointF(39, 22), QPointF(40.4, 22));
    // Playground: an asphalt court, a sandpit, a slide and swings.
    const QRectF court(8, 54, 46, 36);
    p.fillRect(court, QColor(200, 80, 60));
    courtLines(p, court, QColor(250, 250, 250));
    p.save();
    p.setPen(QPen(Qt::white, 0.7));
    p.drawLine(QPointF(court.left() + 2, court.center().y()),
               QPointF(court.left() + 6, court.center().y()));
    p.restore();
    // The sandpit is two rectangles, a wooden one and the sand inset by 1 on the four sides, which
    // leaves the frame.
    p.fillRect(QRectF(60, 58, 14, 12), QColor(120, 90, 60));
    p.fillRect(QRectF(61, 59, 12, 10), pal::sand);
    // Slide.
    castShadow(p, QRectF(80, 56, 4, 14), 4);
    p.fillRect(QRectF(80, 56, 4, 4), QColor(60, 100, 200));
    p.fillRect(QRectF(80.6, 60, 2.8, 10), QColor(240, 200, 40));
    // Swing frame.
    p.save();
    p.setPen(QPen(QColor(180, 40, 40), 1));
    p.drawLine(QPointF(62, 78), QPointF(86, 78));
    p.setPen(QPen(QColor(80, 80, 80), 0.5));
    // The ropes hang from the bar at x = 68 and 78 down to y = 84. The seats drawn below are 3
    // wide and start at 66.5 and 76.5, which centres them on the ropes.
    p.drawLine(QPointF(68, 78), QPointF(68, 84));
    p.drawLine(QPointF(78, 78), QPointF(78, 84));
    p.restore();
    p.fillRect(QRectF(66.5, 84, 3, 1), QColor(60, 60, 60));
    p.fillRect(QRectF(76.5, 84, 3, 1), QColor(60, 60, 60));
    tree(p, rng, QPointF(84, 18), 8);
    tree(p, rng, QPointF(86, 40), 6, QColor(80, 140, 60));
    person(p, QPointF(22, 64), QColor(240, 60, 60));
    person(p, QPointF(36, 76), QColor(60, 160, 240));
    person(p, QPointF(66, 64), QColor(250, 220, 60));
    bush(p, rng, QPointF(88, 90), 4);
}

void a27(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    tufts(p, rng, 8);
    // Nave with the ridge running away from the viewer.
    const Block nave{QRectF(28, 12, 36, 44), 16, QColor(90, 96, 110), QColor(240, 232, 210),
                     Roof::GableV};
    drawBlock(p, nave);
    // Arched windows along the nave front.
    p.save();
    p.setPen(Qt::NoPen);
    // Two windows, one on each side of the steeple, which covers x = 39 to 53 and is painted
    // later. A window between these two would be hidden behind it.
    for (double x : {32.0, 55.0}) {
        QPainterPath arch;
        arch.addRoundedRect(QRectF(x, 60, 3.5, 8), 1.7, 1.7);
        p.setBrush(QColor(60, 80, 130));
        p.drawPath(arch);
    }
    p.restore();
    // Steeple in front of the nave.
    const QRectF body(39, 30, 14, 46);
    // One shadow serves the shaft and the spire: the rectangle runs from y = 6 to 76, although the
    // shaft itself starts at 30. It is cast before either is drawn, so it falls on the nave behind
    // and not on the steeple.
    castShadow(p, QRectF(39, 6, 14, 70), 40);
    p.fillRect(body, QColor(246, 238, 216));
    p.fillRect(QRectF(body.right() - 2, body.top(), 2, body.height()), QColor(214, 204, 180));
    p.fillRect(QRectF(body.left(), body.bottom() - 1, body.width(), 1), QColor(180, 170, 150));
    QPolygonF spireL, spireR;
    // The spire is two triangles that share the upright edge at x = 46, a lighter one to the left
    // and a darker one to the right. Together they are 16 wide at the foot and stick out 1 past
    // the shaft on both sides; the cornice below covers the joint at y = 30.
    spireL << QPointF(46, 4) << QPointF(38, 30) << QPointF(46, 30);
    spireR << QPointF(46, 4) << QPointF(54, 30) << QPointF(46, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 130, 110));
    p.drawPolygon(spireL);
    p.setBrush(QColor(40, 96, 84));
    p.drawPolygon(spireR);
    p.fillRect(QRectF(37.5, 29, 17, 2), QColor(200, 190, 170));
    // Cross on the tip, clock and belfry louvre, the door.
    p.setPen(QPen(QColor(230, 190, 60), 0.8));
    p.drawLine(QPointF(46, 0.8), QPointF(46, 5));
    p.drawLine(QPointF(44.5, 2.2), QPointF(47.5, 2.2));
    p.setPen(QPen(QColor(60, 50, 40), 0.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(46, 38), 3.4, 3.4);
    p.drawLine(QPointF(46, 38), QPointF(46, 35.6));
    p.drawLine(QPointF(46, 38), QPointF(47.8, 38.6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 60, 50));
    p.drawRoundedRect(QRectF(44, 45, 4, 8), 2, 2);
    p.setBrush(QColor(110, 70, 40));
    QPainterPath portal;
    portal.addRoundedRect(QRectF(43, 66, 6, 10), 3, 3);
    p.drawPath(portal);
    // Forecourt path and trees.
    path(
        p,
        [] {
            QPainterPath r;
            // The helper wants a finished route, so the straight walk from the portal down to the
            // street side is built in place by a small function that is called at once.
            r.moveTo(46, 78);
            r.lineTo(46, 96);
            return r;
        }(),
        5, QColor(214, 204, 180));
    tree(p, rng, QPointF(16, 30), 8);
    tree(p, rng, QPointF(78, 28), 8, QColor(80, 140, 60));
    tree(p, rng, QPointF(18, 74), 7);
    tree(p, rng, QPointF(76, 76), 7);
    bench(p, QPointF(32, 86));
    bench(p, QPointF(60, 86));
}

void a28(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    // Boundary wall with a gate toward the street.
    p.save();
    // The shadow of the wall is a frame of its own, 1.5 further right and down. It must come
    // first, so that the wall covers the part of it that lies beneath.
    p.setPen(QPen(QColor(20, 30, 10, 70), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9.5, 9.5, 81, 81));
    p.setPen(QPen(QColor(200, 190, 170), 2));
    p.drawRect(QRectF(8, 8, 82, 82));
    p.restore();
    // Opens the gate by painting green over the lower side of the wall between x = 45 and 53. The
    // main walk, 6 wide, is then laid through the gap, so this step has to stand between the two.
    p.fillRect(QRectF(45, 87, 8, 4), QColor(104, 160, 70));
    p.fillRect(QRectF(46, 10, 6, 80), QColor(210, 198, 172));
    p.fillRect(QRectF(10, 44, 80, 5), QColor(210, 198, 172));
    // Chapel at the head of the main walk.
    const Block chapel{QRectF(41, 10, 16, 12), 10, QColor(90, 96, 110), QColor(240, 232, 210),
                       Roof::GableV};
    drawBlock(p, chapel);
    p.setPen(QPen(QColor(230, 190, 60), 0.8));
    p.drawLine(QPointF(49, 12), QPointF(49, 16));
    p.drawLine(QPointF(47.6, 13.2), QPointF(50.4, 13.2));
    p.fillRect(QRectF(47.5, 27, 3, 5), QColor(110, 70, 40));
    // Rows of graves: headstone, kerb surround, a few flowers.
    for (int row = 0; row < 5; ++row) {
        // The first two rows lie at y = 28 and 37 and the other three at 54, 65 and 76. The jump
        // keeps the rows on both sides of the cross walk. In the same way the columns jump from 34
        // to 56 to leave room for the main walk.
        const double y = row < 2 ? 28 + row * 9 : 54 + (row - 2) * 11;
        for (int col = 0; col < 6; ++col) {
            const double x = col < 3 ? 14 + col * 10 : 56 + (col - 3) * 10;
            // Close to the chapel the two inner columns are left out in the first two rows. That
            // leaves 4 graves in each of these and 6 in each of the other three, 26 in total.
            if (row < 2 && col >= 2 && col <= 3)
                continue;
            const QRectF grave(x, y + 2, 5, 6);
            p.fillRect(grave, QColor(120, 110, 96));
            p.fillRect(grave.adjusted(0.7, 0.7, -0.7, -0.7), QColor(150, 160, 100));
            const QRectF stoneR(x + 0.5, y - 1, 4, 3);
            castShadow(p, stoneR, 3);
            const QColor sc = (row + col) % 3 ? QColor(130, 130, 134) : QColor(70, 70, 76);
            p.fillRect(stoneR, sc);
            p.fillRect(QRectF(stoneR.left(), stoneR.top(), stoneR.width(), 0.7), tint(sc, 30));
            // As 7 leaves a remainder of 1 when divided by 3, this is true for the same graves as
            // (row + col) % 3 == 0 above. The dark headstones are thus the ones that get flowers,
            // and the grey ones get a single red light.
            if ((row * 7 + col) % 3 == 0)
                flowers(p, rng, grave.adjusted(1, 1, -1, -1), 3);
            else
                p.fillRect(QRectF(x + 2, y + 4, 1, 1), QColor(230, 60, 40));
        }
    }
    conifer(p, QPointF(14, 16), 5);
    conifer(p, QPointF(84, 16), 5);
    conifer(p, QPointF(40, 84), 4);
    conifer(p, QPointF(60, 84), 4);
}

// ---------------------------------------------------------------- shops

void a31(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(196, 184, 160));
    // Cobbled square.
    p.save();
    p.setPen(QPen(QColor(172, 160, 136), 0.4));
    for (double y = 7; y < 95; y += 3)
        p.drawLine(QPointF(5, y), QPointF(95, y));
    // The upright joints are offset in alternate rows. As y grows by 3 it changes between odd and
    // even: 5 gives an offset of 1.5, 8 gives 0, 11 gives 1.5 again. A step that is an even number
    // would line up the joints.
    for (double y = 5; y < 95; y += 3)
        for (double x = 5 + (static_cast<int>(y) % 2) * 1.5; x < 95; x += 3)
            p.drawLine(QPointF(x, y), QPointF(x, y + 3));
    p.restore();
    const std::pair<QColor, QColor> stripes[] = {{QColor(210, 40, 40), Qt::white},
                                                 {QColor(40, 100, 200), Qt::white},
                                                 {QColor(40, 150, 70), QColor(250, 230, 120)},
                                                 {QColor(240, 150, 30), Qt::white},
                                                 {QColor(150, 60, 150), Qt::white},
                                                 {QColor(210, 40, 40), QColor(250, 230, 120)}};
    const QColor produce[] = {QColor(230, 60, 40),  QColor(250, 200, 40), QColor(100, 180, 60),
                              QColor(240, 130, 30), QColor(150, 60, 130), QColor(230, 60, 40)};
    // The stalls form two rows of three: i % 3 picks the column at x = 10, 38 or 66 and i / 3 the
    // row at y = 12 or 52. The crates stand in front of the awning, from y + 14 to y + 18.
    for (int i = 0; i < 6; ++i) {
        const double x = 10 + (i % 3) * 28;
        const double y = 12 + (i / 3) * 40;
        crate(p, QRectF(x + 1, y + 14, 6, 4), produce[i], rng);
        // The second and third crate take the produce two and four places further on, wrapped
        // round the list of six. Stall 4, for example, shows entries 4, 0 and 2, so the three
        // crates of a stall come from different entries.
        crate(p, QRectF(x + 8, y + 14, 6, 4), produce[(i + 2) % 6], rng);
        crate(p, QRectF(x + 15, y + 14, 6, 4), produce[(i + 4) % 6], rng);
        awning(p, QRectF(x, y, 22, 12), stripes[i].first, stripes[i].second);
    }
    const QColor shirts[] = {QColor(60, 90, 200), QColor(230, 60, 60), QColor(250, 220, 60),
                             QColor(60, 170, 90), QColor(240, 240, 240)};
    // The first six shoppers walk below the upper row of stalls and the other six below the lower
    // row. The y ranges start a few units under the crates, which end at 30 and 70, so nobody
    // stands on the goods.
    for (int i = 0; i < 12; ++i)
        person(p, QPointF(rng.range(10, 90), i < 6 ? rng.range(34, 48) : rng.range(76, 92)),
               shirts[rng.pick(5)]);
}

// Draws a wide, low shop at the back and two rows of parked cars in front. The signs and the glass
// front are measured from the wall rectangle, while the car park and the trolley bay use fixed lot
// coordinates.
void a32(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block shop{QRectF(8, 8, 84, 26), 14, QColor(186, 186, 182), QColor(236, 234, 228)};
    drawBlock(p, shop);
    for (int i = 0; i < 4; ++i)
        roofBox(p, QRectF(16 + i * 18, 14, 7, 5));
    const QRectF w = shop.wall();
    p.fillRect(QRectF(w.left(), w.top(), w.width() - 1.5, 5), QColor(210, 30, 40));
    signText(p, "SUPERMARKET", QRectF(w.left() + 16, w.top() + 0.8, 52, 3.4), QColor(255, 230, 60));
    // The glass entrance starts 6 below the top of the wall, under the red fascia, and is 8 high.
    // That fills the wall's 14 down to the ground. The thin lines after it divide the glass at
    // steps of 3.
    p.fillRect(QRectF(w.left() + 30, w.top() + 6, 24, 8), QColor(120, 170, 200));
    p.setPen(QPen(QColor(220, 230, 235), 0.5));
    for (double x = w.left() + 33; x < w.left() + 54; x += 3)
        p.drawLine(QPointF(x, w.top() + 6), QPointF(x, w.bottom() - 0.5));
    parkingLot(p, QRectF(8, 52, 84, 18), 7, false);
    parkingLot(p, QRectF(8, 74, 84, 18), 7, false);
    const QColor cols[] = {QColor(200, 40, 40), QColor(240, 240, 240), QColor(40, 80, 160),
                           QColor(60, 60, 60),  QColor(220, 200, 60),  QColor(60, 140, 80)};
    // Twelve spaces of 7 fill the 84 wide car park exactly, and 11.5 + 7i is the middle of space
    // i. A colour is picked just for a taken space, so the number of random values used varies
    // with how many cars turn up.
    for (int i = 0; i < 12; ++i) {
        if (rng.chance(0.7))
            car(p, QPointF(11.5 + i * 7, 62), cols[rng.pick(6)], true);
        if (rng.chance(0.6))
            car(p, QPointF(11.5 + i * 7, 84), cols[rng.pick(6)], true);
    }
    // Trolley bay.
    p.fillRect(QRectF(72, 48, 12, 3), QColor(170, 170, 176));
    p.setPen(QPen(QColor(90, 90, 100), 0.4));
    for (double x = 73; x < 84; x += 1.2)
        p.drawLine(QPointF(x, 48), QPointF(x, 51));
}

// The mall's roof is drawn first and its glass arcade, dome and plant boxes are laid over it; the
// shop fronts then go on the wall, and the car park fills the lower part of the lot.
void a33(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block mall{QRectF(6, 6, 88, 34), 16, QColor(196, 196, 192), QColor(232, 226, 214)};
    drawBlock(p, mall);
    // Glazed arcade and a dome over the central atrium.
    p.fillRect(QRectF(12, 18, 76, 8), QColor(120, 170, 210));
    p.setPen(QPen(QColor(230, 236, 240), 0.5));
    for (double x = 14; x < 88; x += 3)
        p.drawLine(QPointF(x, 18), QPointF(x, 26));
    p.fillRect(QRectF(12, 18, 76, 2), QColor(180, 210, 235));
    // The gradient is centred at (46, 17), up and to the left of the dome's middle at (50, 22), so
    // the bright spot sits off centre and the dome looks round. Points of the ellipse further than
    // 12 from the bright spot keep the last, darkest colour.
    QRadialGradient dome(QPointF(46, 17), 12);
    dome.setColorAt(0, QColor(220, 236, 250));
    dome.setColorAt(0.6, QColor(110, 160, 210));
    dome.setColorAt(1, QColor(60, 100, 150));
    castShadow(p, QRectF(40, 12, 20, 16), 6);
    p.setPen(QPen(QColor(80, 90, 100), 0.5));
    p.setBrush(dome);
    p.drawEllipse(QPointF(50, 22), 10, 8);
    p.drawLine(QPointF(40, 22), QPointF(60, 22));
    p.drawLine(QPointF(50, 14), QPointF(50, 30));
    roofBox(p, QRectF(14, 9, 8, 6));
    roofBox(p, QRectF(78, 9, 8, 6));
    roofBox(p, QRectF(76, 30, 6, 5));
    // Shop fronts with coloured fascias.
    const QRectF w = mall.wall();
    const QColor fascia[] = {QColor(230, 60, 60), QColor(60, 120, 220), QColor(250, 190, 40),
                             QColor(60, 170, 90), QColor(180, 70, 170)};
    for (int i = 0; i < 5; ++i) {
        // Five shops 14 wide at steps of 17 start 3 from the left and end at 85 of the wall's 88.
        // The glazing goes one unit under the coloured board, and a lighter patch in its upper
        // left corner stands for a reflection.
        const QRectF f(w.left() + 3 + i * 17, w.top() + 2, 14, 3);
        p.fillRect(f, fascia[i]);
        p.fillRect(QRectF(f.left(), f.bottom() + 1, f.width(), 8), QColor(110, 160, 190));
        p.fillRect(QRectF(f.left(), f.bottom() + 1, 4, 3), QColor(170, 210, 230));
    }
    // Flags and a big car park.
    parkingLot(p, QRectF(6, 62, 88, 30), 6, false);
    p.fillRect(QRectF(6, 76, 88, 2), QColor(230, 230, 225));
    const QColor cols[] = {QColor(200, 40, 40), QColor(240, 240, 240), QColor(40, 80, 160),
                           QColor(60, 60, 60),  QColor(220, 200, 60),  QColor(120, 120, 130)};
    // Two rows of 14 spaces on either side of the pale divider painted above. The spaces are 6
    // wide, so 9 + 6i is their middle. The upper row is filled a little more densely, 75 against
    // 65 percent on average.
    for (int i = 0; i < 14; ++i) {
        if (rng.chance(0.75))
            car(p, QPointF(9 + i * 6, 70), cols[rng.pick(6)], true);
        if (rng.chance(0.65))
            car(p, QPointF(9 + i * 6, 85), cols[rng.pick(6)], true);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 30 + i * 20;
        p.setPen(QPen(QColor(200, 200, 200), 0.6));
        p.drawLine(QPointF(x, 60), QPointF(x, 50));
        // The flags reuse the shop colours 1 to 3. More than four flags would run past the end of
        // that list of five.
        p.fillRect(QRectF(x + 0.3, 50, 5, 3), fascia[i + 1]);
    }
}

// ---------------------------------------------------------------- leisure

void a41(QPainter& p, Rng& rng) {
    lotBase(p, rng, tint(pal::grass, 4));
    QPainterPath walks;
    // Two winding walks that both pass through (50, 50), one from left to right and one from the
    // bottom to the top. They go into a single path call, so their crossing is clean, and the
    // flower bed drawn later is centred on the same point.
    walks.moveTo(5, 30);
    walks.cubicTo(30, 30, 30, 50, 50, 50);
    walks.cubicTo(70, 50, 70, 80, 95, 80);
    walks.moveTo(50, 95);
    walks.cubicTo(50, 70, 40, 60, 50, 50);
    walks.cubicTo(60, 40, 60, 20, 70, 5);
    path(p, walks, 4, QColor(222, 204, 160));
    // Pond with a fountain.
    pond(p, QRectF(58, 56, 26, 16), false, rng);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 250, 255, 200));
    p.drawEllipse(QPointF(71, 64), 2.5, 2);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(71, 62.5), 1, 1.6);
    // Round flower bed where the paths meet.
    p.setBrush(QColor(120, 86, 56));
    // A soil ellipse covers the crossing of the walks. It needs to come after path and before the
    // flowers, which are spread over a rectangle of 10 by 8 around the same middle.
    p.drawEllipse(QPointF(50, 50), 6, 5);
    flowers(p, rng, QRectF(45, 46, 10, 8), 24);
    tree(p, rng, QPointF(18, 16), 8);
    tree(p, rng, QPointF(40, 16), 6, QColor(80, 140, 60));
    tree(p, rng, QPointF(84, 22), 9);
    tree(p, rng, QPointF(18, 56), 9, QColor(70, 136, 60));
    tree(p, rng, QPointF(26, 84), 7);
    conifer(p, QPointF(80, 90), 5);
    bench(p, QPointF(36, 40));
    bench(p, QPointF(62, 46));
    bench(p, QPointF(44, 72), true);
    person(p, QPointF(30, 34), QColor(230, 80, 80));
    person(p, QPointF(57, 84), QColor(80, 120, 220));
    lamp(p, QPointF(42, 56), 6);
    lamp(p, QPointF(60, 38), 6);
}

void a42(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const QRectF outer(8, 10, 84, 70);
    // Stand ring: concrete outside, coloured seating, then the pitch.
    castShadow(p, outer, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    // The darker shape reaches 8 further down than the lighter one painted over it. The strip that
    // stays visible below is the outside wall of the stand seen at an angle.
    p.drawRoundedRect(outer.adjusted(0, 0, 0, 8), 24, 24);
    p.setBrush(QColor(190, 190, 186));
    p.drawRoundedRect(outer, 24, 24);
    const QColor seats[] = {QColor(200, 40, 40), QColor(230, 230, 230), QColor(200, 40, 40),
                            QColor(230, 230, 230)};
    for (int i = 0; i < 4; ++i) {
        // Four rings of seats, each 3 further in than the last. The corner radius shrinks by 3 as
        // well, from 20 to 11, so that the bands keep their width round the corners. The innermost
        // ring covers x = 20 to 80 and y = 22 to 68, which is just enough for the grass with its
        // margin of 3.
        const QRectF r = outer.adjusted(3 + i * 3, 3 + i * 3, -3 - i * 3, -3 - i * 3);
        p.setBrush(seats[i]);
        p.drawRoundedRect(r, 20 - i * 3, 20 - i * 3);
    }
    // A roof over the main stand along the back.
    p.fillRect(QRectF(26, 8, 48, 8), QColor(120, 130, 150));
    p.fillRect(QRectF(26, 8, 48, 2), QColor(160, 170, 190));
    // Pitch: mown stripes, white lines, goals.
    const QRectF pitch(24, 26, 52, 38);
    p.setBrush(QColor(80, 160, 60));
    p.drawRoundedRect(pitch.adjusted(-3, -3, 3, 3), 6, 6);
    // The grass is laid in pairs of stripes 6.5 wide, and just the lighter half is drawn here over
    // the darker base. Eight times 6.5 is 52, the width of the pitch, so the pattern comes out
    // even.
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRectF(pitch.left() + i * 6.5, pitch.top(), 3.25, pitch.height()),
                   QColor(96, 176, 70));
    courtLines(p, pitch, QColor(250, 250, 250));
    p.setPen(QPen(Qt::white, 0.7));
    p.setBrush(Qt::NoBrush);
    // The two goal areas start at the touchline drawn by courtLines, 1.5 inside the pitch, and
    // reach 7 inwards: the right one spans 8.5 to 1.5 from the right edge. They have to follow if
    // that margin changes.
    p.drawRect(QRectF(pitch.left() + 1.5, pitch.center().y() - 7, 7, 14));
    p.drawRect(QRectF(pitch.right() - 8.5, pitch.center().y() - 7, 7, 14));
    // Floodlight masts at the corners.
    floodlight(p, QPointF(12, 28), 18);
    floodlight(p, QPointF(88, 28), 18);
    floodlight(p, QPointF(12, 88), 14);
    floodlight(p, QPointF(88, 88), 14);
    p.fillRect(QRectF(44, 80, 12, 14), pal::paving);
}

// Lays a pale deck over most of the lot and places the pools, loungers and umbrellas on it, with
// the changing rooms along the back edge. The swimmers are painted after the water and its ropes,
// or they would vanish beneath them.
void a43(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    p.fillRect(QRectF(10, 28, 80, 62), QColor(226, 220, 204));
    // Changing rooms along the back.
    const Block hut{QRectF(10, 8, 44, 10), 10, QColor(60, 120, 170), QColor(240, 240, 236)};
    drawBlock(p, hut);
    for (int i = 0; i < 5; ++i)
        door(p, QRectF(13 + i * 8, 21, 4, 6), QColor(60, 140, 200));
    // Main pool with lane ropes.
    const QRectF pool(14, 34, 50, 28);
    p.fillRect(pool.adjusted(-1.5, -1.5, 1.5, 1.5), QColor(250, 250, 250));
    QLinearGradient g(pool.topLeft(), pool.bottomRight());
    g.setColorAt(0, QColor(60, 160, 220));
    g.setColorAt(1, QColor(90, 200, 235));
    p.fillRect(pool, g);
    // Starting at 1 and stopping before 5 gives four ropes and so five equal lanes. The pool is 28
    // high, which makes the lanes 5.6 and puts the ropes at y = 39.6, 45.2, 50.8 and 56.4.
    for (int i = 1; i < 5; ++i) {
        const double y = pool.top() + i * pool.height() / 5;
        p.setPen(QPen(QColor(250, 80, 60), 0.6, Qt::DashLine));
        p.drawLine(QPointF(pool.left(), y), QPointF(pool.right(), y));
    }
    p.setPen(QPen(QColor(220, 245, 255, 180), 0.6));
    p.drawLine(QPointF(20, 40), QPointF(30, 40));
    p.drawLine(QPointF(40, 52), QPointF(48, 52));
    // Paddling pool and a slide curling into it.
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(110, 210, 235));
    p.drawEllipse(QPointF(78, 48), 9, 8);
    // The slide is an open curve, so the water colour must be cleared before it is drawn, or its
    // bend would be filled in. It ends at (82, 44), inside the round pool, and is drawn later so
    // that it lies over the rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(250, 200, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath slide;
    slide.moveTo(86, 30);
    slide.cubicTo(94, 34, 88, 44, 82, 44);
    p.drawPath(slide);
    // Loungers and sun umbrellas on the deck.
    for (int i = 0; i < 6; ++i) {
        const QRectF l(16 + i * 8, 70, 3, 7);
        castShadow(p, l, 1.5);
        p.fillRect(l, Qt::white);
        p.fillRect(QRectF(l.left(), l.top(), 3, 2), QColor(220, 220, 220));
    }
    const QColor umb[] = {QColor(230, 60, 60), QColor(250, 200, 40), QColor(60, 140, 220)};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(24 + i * 18, 82);
        ellipseShadow(p, c + QPointF(3, 2), 5, 3.5);
        p.setPen(Qt::NoPen);
        p.setBrush(umb[i]);
        p.drawEllipse(c, 5, 4.5);
        p.setBrush(Qt::white);
        for (int k = 0; k < 4; ++k) {
            QPolygonF seg;
            // The angles are in radians: a wedge begins at each quarter turn and spans an eighth
            // of a turn. Four white wedges on a coloured disc therefore give eight alternating
            // segments. The outer side of a wedge is a straight line, so a thin coloured edge
            // remains.
            const double a0 = k * 1.5708, a1 = a0 + 0.785;
            seg << c << c + QPointF(std::cos(a0) * 5, std::sin(a0) * 4.5)
                << c + QPointF(std::cos(a1) * 5, std::sin(a1) * 4.5);
            p.drawPolygon(seg);
        }
    }
    person(p, QPointF(30, 45), QColor(240, 200, 160));
    person(p, QPointF(50, 56), QColor(240, 200, 160));
    person(p, QPointF(76, 50), QColor(240, 200, 160));
    tree(p, rng, QPointF(72, 14), 6);
    tree(p, rng, QPointF(86, 14), 5, QColor(80, 140, 60));
    tree(p, rng, QPointF(84, 84), 6);
}

void a44(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    // Hall with a barrel-vaulted roof: shading bands follow the curve.
    const QRectF roof(8, 8, 54, 30);
    const Block hall{roof, 14, QColor(170, 180, 190), QColor(220, 214, 200)};
    // The block is not passed to drawBlock here; just its outline, wall and wall colour are used,
    // because the roof gets a gradient of its own. Shadow, wall and roof must therefore be painted
    // by hand in this order.
    castShadow(p, hall.visual(), 20);
    p.fillRect(hall.wall(), hall.wallColour);
    QLinearGradient g(roof.topLeft(), roof.bottomLeft());
    g.setColorAt(0, QColor(200, 210, 220));
    // The brightest tone lies about a third of the way down and the darkest at the front edge,
    // which makes the flat rectangle look like a vault running from left to right. The upright
    // lines after it are the seams of the roofing.
    g.setColorAt(0.35, QColor(230, 236, 240));
    g.setColorAt(1, QColor(120, 130, 145));
    p.fillRect(roof, g);
    p.setPen(QPen(QColor(140, 150, 160), 0.4));
    for (double x = roof.left() + 3; x < roof.right(); x += 3)
        p.drawLine(QPointF(x, roof.top()), QPointF(x, roof.bottom()));
    const QRectF w = hall.wall();
    p.fillRect(QRectF(w.left() + 2, w.top() + 2, w.width() - 4, 4), QColor(120, 170, 200));
    door(p, QRectF(w.center().x() - 4, w.bottom() - 6, 8, 6), QColor(40, 90, 160));
    p.fillRect(QRectF(w.left(), w.bottom() - 1, w.width(), 1), QColor(160, 150, 130));
    // Outdoor tennis courts and a small football pitch.
    const QRectF t1(8, 60, 26, 32), t2(36, 60, 26, 32);
    for (const QRectF& t : {t1, t2}) {
        p.fillRect(t, QColor(190, 96, 60));
        p.setPen(QPen(Qt::white, 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(t.adjusted(3, 2, -3, -2));
        p.drawLine(QPointF(t.left() + 3, t.center().y()), QPointF(t.right() - 3, t.center().y()));
        p.drawLine(QPointF(t.center().x(), t.top() + 8), QPointF(t.center().x(), t.bottom() - 8));
        // The dark net goes over the white line across the middle and sticks out past the court by
        // 2 on both sides, which is what tells it apart from the markings.
        p.setPen(QPen(QColor(40, 40, 40), 0.8));
        p.drawLine(QPointF(t.left() + 1, t.center().y()), QPointF(t.right() - 1, t.center().y()));
    }
    const QRectF fp(66, 10, 26, 52);
    p.fillRect(fp, QColor(90, 170, 70));
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRectF(fp.left(), fp.top() + i * 9, fp.width(), 4.5), QColor(104, 182, 80));
    p.setPen(QPen(Qt::white, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(fp.adjusted(1.5, 1.5, -1.5, -1.5));
    // The lines are drawn here and not with courtLines because this pitch is taller than wide: its
    // halfway line has to run level, while the helper draws an upright one.
    p.drawLine(QPointF(fp.left() + 1.5, fp.center().y()),
               QPointF(fp.right() - 1.5, fp.center().y()));
    p.drawEllipse(fp.center(), 4, 4);
    person(p, QPointF(74, 30), QColor(230, 60, 60));
    person(p, QPointF(82, 44), QColor(60, 90, 220));
    person(p, QPointF(20, 70), QColor(250, 250, 250));
    person(p, QPointF(50, 84), QColor(250, 250, 250));
    tree(p, rng, QPointF(80, 78), 7);
    bush(p, rng, QPointF(90, 90), 3.5);
}

// Draws a dark club building whose light effects are all plain strokes and fills: the neon frame,
// the mirror ball and the sign lie on the block, so the block has to be painted first.
void a45(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block club{QRectF(10, 10, 62, 26), 22, QColor(60, 50, 80), QColor(70, 40, 90)};
    drawBlock(p, club);
    // Neon tubing along the parapet.
    p.save();
    p.setBrush(Qt::NoBrush);
    // The glow is the same rectangle drawn twice, first with a wide half-transparent pen and then
    // with a thin bright one. The order can't be swapped, or the haze would dull the bright core.
    p.setPen(QPen(QColor(255, 60, 200, 120), 2.2));
    p.drawRect(QRectF(11.5, 11.5, 59, 23));
    p.setPen(QPen(QColor(255, 150, 240), 0.8));
    p.drawRect(QRectF(11.5, 11.5, 59, 23));
    p.restore();
    // Mirror ball dome on the roof.
    QRadialGradient ball(QPointF(38, 20), 8);
    ball.setColorAt(0, QColor(255, 255, 255));
    ball.setColorAt(0.5, QColor(190, 200, 220));
    ball.setColorAt(1, QColor(90, 100, 130));
    castShadow(p, QRectF(34, 16, 12, 12), 6);
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(40, 22), 7, 7);
    p.setPen(QPen(QColor(80, 80, 110), 0.3));
    for (int i = -2; i <= 2; ++i) {
        p.drawLine(QPointF(33.5, 22 + i * 2.5), QPointF(46.5, 22 + i * 2.5));
        p.drawLine(QPointF(40 + i * 2.5, 15.5), QPointF(40 + i * 2.5, 28.5));
    }
    // Glowing sign and a red carpet to the door.
    const QRectF w = club.wall();
    p.fillRect(QRectF(w.left() + 8, w.top() + 2, 40, 8), QColor(30, 20, 40));
    signText(p, "DISKO", QRectF(w.left() + 10, w.top() + 3, 36, 6), QColor(60, 240, 255));
    p.setPen(QPen(QColor(255, 80, 200), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(w.left() + 8, w.top() + 2, 40, 8));
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(w.left() + 4 + i * 12, w.top() + 13, 2, 2),
                   i % 2 ? QColor(255, 240, 80) : QColor(80, 255, 140));
    door(p, QRectF(w.right() - 14, w.bottom() - 7, 7, 7), QColor(30, 20, 30));
    // The carpet starts where the wall ends and is 5 wide against the door's 7, one unit in on
    // both sides, so it appears to lead out of the door.
    p.fillRect(QRectF(w.right() - 13, w.bottom(), 5, 10), QColor(200, 30, 40));
    // Queue along a rope and the car park.
    for (int i = 0; i < 5; ++i)
        person(p, QPointF(66 + (i % 2) * 1.5, 66 + i * 4),
               i % 2 ? QColor(240, 60, 200) : QColor(60, 200, 240));
    p.setPen(QPen(QColor(220, 190, 60), 0.6));
    p.drawLine(QPointF(62, 64), QPointF(62, 86));
    parkingLot(p, QRectF(8, 70, 50, 22), 7, false);
    const QColor cols[] = {QColor(220, 30, 30), QColor(20, 20, 20), QColor(250, 250, 250),
                           QColor(230, 200, 40)};
    // Space 2 stays empty and takes no random value, as the colour is picked inside the condition.
    // With spaces 7 wide from x = 8, the cars stand in their middles at 11.5 + 7i.
    for (int i = 0; i < 7; ++i)
        if (i != 2)
            car(p, QPointF(11.5 + i * 7, 82), cols[rng.pick(4)], true);
    p.fillRect(QRectF(76, 12, 16, 80), QColor(120, 122, 126));
    car(p, QPointF(84, 50), QColor(250, 250, 250), true);
    tree(p, rng, QPointF(86, 84), 5);
}

// ---------------------------------------------------------------- utilities

void basin(QPainter& p, const QRectF& r, const QColor& water, bool round) {
    // Draws a water basin in three layers, a shadow, a concrete rim and the water, as ellipses or
    // rectangles depending on round. The rectangle r includes the rim, so the visible water is 4
    // smaller both ways: a basin of 22 by 16 holds 18 by 12 of water. The layers repeat the same
    // test and must agree on the shape.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 70));
    if (round)
        p.drawEllipse(r.translated(1.5, 1.5));
    else
        p.drawRect(r.translated(1.5, 1.5));
    p.setBrush(QColor(200, 198, 190));
    if (round)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    QRectF in = r.adjusted(2, 2, -2, -2);
    QLinearGradient g(in.topLeft(), in.bottomRight());
    g.setColorAt(0, tint(water, -20));
    g.setColorAt(1, tint(water, 12));
    p.setBrush(g);
    if (round)
        p.drawEllipse(in);
    else
        p.drawRect(in);
    p.restore();
}

void a51(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    // Filter beds.
    basin(p, QRectF(44, 12, 22, 16), pal::water, false);
    basin(p, QRectF(70, 12, 22, 16), pal::water, false);
    basin(p, QRectF(44, 32, 22, 16), QColor(70, 150, 200), false);
    basin(p, QRectF(70, 32, 22, 16), QColor(70, 150, 200), false);
    p.fillRect(QRectF(44, 29, 48, 2), QColor(120, 120, 126));
    // Pump house.
    const Block pump{QRectF(48, 56, 36, 14), 14, QColor(160, 84, 60), QColor(226, 216, 196),
                     Roof::GableH};
    drawBlock(p, pump);
    windows(p, pump.wall().adjusted(1, 0, -1, -1), 4, 1, 4, 5);
    // Water tower: shaft and a bowl-shaped tank on top.
    const QRectF shaft(20, 34, 10, 54);
    // A single tall shadow for tank and shaft together. It covers x = 12 to 38, close to the width
    // of the tank, and runs from y = 6 to the foot at 88, and it is cast before either part is
    // drawn.
    castShadow(p, QRectF(12, 6, 26, 82), 46);
    QLinearGradient sg(shaft.topLeft(), shaft.topRight());
    sg.setColorAt(0, QColor(220, 214, 200));
    sg.setColorAt(1, QColor(160, 154, 140));
    p.fillRect(shaft, sg);
    p.setPen(Qt::NoPen);
    QLinearGradient tg(QPointF(10, 0), QPointF(40, 0));
    tg.setColorAt(0, QColor(120, 190, 230));
    tg.setColorAt(0.35, QColor(170, 220, 250));
    tg.setColorAt(1, QColor(50, 110, 160));
    p.setBrush(tg);
    QPainterPath bowl;
    bowl.moveTo(10, 18);
    bowl.lineTo(40, 18);
    bowl.lineTo(38, 28);
    // The underside of the tank. The curve begins and ends at y = 28 with its control point at 40,
    // so it reaches lowest at the middle with y = 34, exactly where the shaft starts. Moving one
    // without the other opens a gap or hides part of the shaft.
    bowl.quadTo(25, 40, 12, 28);
    bowl.closeSubpath();
    p.drawPath(bowl);
    p.setBrush(QColor(70, 120, 160));
    // An ellipse as wide as the tank covers its straight upper edge and turns it into a round lid.
    // It must come after the bowl.
    p.drawEllipse(QPointF(25, 18), 15, 5);
    p.setBrush(QColor(200, 200, 205));
    p.drawEllipse(QPointF(25, 17), 4, 1.8);
    p.setPen(QPen(QColor(240, 240, 240), 0.6));
    p.drawLine(QPointF(12, 24), QPointF(38, 24));
    // Pipes to the basins.
    p.setPen(QPen(QColor(70, 110, 170), 1.6));
    p.drawLine(QPointF(30, 80), QPointF(44, 80));
    p.drawLine(QPointF(44, 80), QPointF(44, 72));
    tree(p, rng, QPointF(86, 84), 6);
    bush(p, rng, QPointF(14, 90), 4);
}

// Draws a lattice mast with two legs that meet at the top. The cross arms hang 0.25 and 0.45 of
// the height below the top and reach 5 and 4 to the sides; the callers that string wires between
// masts rely on these numbers.
void pylon(QPainter& p, const QPointF& base, double h) {
    p.save();
    p.setPen(QPen(QColor(20, 30, 10, 60), 0.8));
    p.drawLine(base, base + QPointF(h * 0.45, h * 0.2));
    p.setPen(QPen(QColor(110, 112, 120), 0.7));
    const QPointF top = base - QPointF(0, h);
    p.drawLine(base + QPointF(-2.5, 0), top);
    p.drawLine(base + QPointF(2.5, 0), top);
    p.drawLine(top + QPointF(-5, h * 0.25), top + QPointF(5, h * 0.25));
    p.drawLine(top + QPointF(-4, h * 0.45), top + QPointF(4, h * 0.45));
    // Here t is the share of the way from the top to the foot, so the legs are 2.5 t from the
    // middle at that height and the braces start on the left leg. At t = 0.7 and h = 14 that is
    // 1.75 to the side and 4.2 above the ground. The right end lies 2 lower, which slants the
    // brace.
    for (double t = 0.55; t < 1; t += 0.15)
        p.drawLine(base + QPointF(-2.5 * t, -h * (1 - t)),
                   base + QPointF(2.5 * t, -h * (1 - t) + 2));
    p.restore();
}

// Draws a cooling tower with its mouth centred on top, 1.25 times as wide at the foot as at the
// mouth. The plume comes last, after the painter is restored, so that it rises in front of the
// rim. The plume is also the one step here that is given the generator.
void coolingTower(QPainter& p, Rng& rng, const QPointF& top, double r, double h) {
    castShadow(p, QRectF(top.x() - r, top.y() - r * 0.4, 2 * r, h + r * 0.8), h);
    p.save();
    QPainterPath body;
    body.moveTo(top.x() - r, top.y());
    // The control point pulls the side inwards to 0.7 r at half height, but the curve goes just
    // part of the way: its middle is 0.9125 r from the axis. That gives a gentle waist. The right
    // side repeats the same numbers mirrored, in the opposite direction.
    body.quadTo(top.x() - r * 0.7, top.y() + h * 0.5, top.x() - r * 1.25, top.y() + h);
    body.lineTo(top.x() + r * 1.25, top.y() + h);
    body.quadTo(top.x() + r * 0.7, top.y() + h * 0.5, top.x() + r, top.y());
    body.closeSubpath();
    QLinearGradient g(QPointF(top.x() - r * 1.25, 0), QPointF(top.x() + r * 1.25, 0));
    g.setColorAt(0, QColor(200, 198, 192));
    g.setColorAt(0.3, QColor(232, 230, 224));
    g.setColorAt(1, QColor(140, 138, 134));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(body);
    p.drawEllipse(QPointF(top.x(), top.y() + h), r * 1.25, r * 0.4);
    p.setBrush(QColor(90, 88, 86));
    p.drawEllipse(top, r, r * 0.38);
    p.setBrush(QColor(60, 58, 56));
    p.drawEllipse(top + QPointF(0.5, 0.5), r * 0.8, r * 0.28);
    p.restore();
    smoke(p, rng, top - QPointF(r * 0.3, r * 0.2), r * 1.1);
}

void a52(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(150, 150, 144));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(150, 150, 144), 10, 0.4);
    const Block hall{QRectF(8, 40, 44, 18), 18, QColor(110, 110, 118), QColor(170, 96, 72),
                     Roof::Flat};
    drawBlock(p, hall);
    windows(p, hall.wall().adjusted(1, 0, -2, -1), 6, 2, 4, 4, QColor(60, 70, 90));
    chimney(p, rng, QPointF(44, 44), 5, 30, true, QColor(180, 176, 170));
    coolingTower(p, rng, QPointF(68, 26), 9, 28);
    coolingTower(p, rng, QPointF(22, 18), 8, 22);
    // Transformer yard with insulators.
    p.fillRect(QRectF(58, 64, 34, 28), QColor(170, 168, 160));
    fenceLine(p, QPointF(58, 64), QPointF(92, 64), QColor(200, 200, 200));
    for (int i = 0; i < 3; ++i) {
        // The transformers stand 10 apart and are 7 wide. Their two insulators end at y = 70, the
        // upper edge of the box, so they seem to stand on it.
        roofBox(p, QRectF(61 + i * 10, 70, 7, 6), QColor(110, 130, 110));
        p.fillRect(QRectF(62 + i * 10, 67, 1, 3), QColor(200, 160, 120));
        p.fillRect(QRectF(65 + i * 10, 67, 1, 3), QColor(200, 160, 120));
    }
    pylon(p, QPointF(68, 92), 14);
    pylon(p, QPointF(86, 92), 14);
    p.setPen(QPen(QColor(40, 40, 40), 0.3));
    // The wires hang from the arms of the two masts. These are 14 high on y = 92, so their tops
    // are at 78, the upper arms at 81.5 and the lower at 84.3. The wires run from the outer end of
    // the left mast's arms to the outer end of the right one's.
    p.drawLine(QPointF(63, 81.5), QPointF(91, 81.5));
    p.drawLine(QPointF(64, 84), QPointF(90, 84));
    truck(p, QPointF(28, 86), QColor(60, 90, 160), QColor(40, 40, 40), false, 22);
}

void a53(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(150, 150, 144));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(150, 150, 144), 10, 0.4);
    // Gas holder: a large cylinder in a lattice frame.
    cylinder(p, QPointF(30, 20), 18, 26, QColor(120, 170, 130), QColor(150, 190, 150));
    p.save();
    p.setPen(QPen(QColor(90, 90, 100), 0.6));
    // Six posts from x = 13 to 48 stand in front of the holder, which spans 12 to 48, and with the
    // two level lines they form its frame. They start above its lid and must be drawn after the
    // cylinder.
    for (double x = 13; x <= 48; x += 7) {
        p.drawLine(QPointF(x, 14), QPointF(x, 52));
    }
    p.drawLine(QPointF(12, 24), QPointF(48, 24));
    p.drawLine(QPointF(12, 38), QPointF(48, 38));
    p.restore();
    // Spherical tanks on legs.
    for (const QPointF& c : {QPointF(72, 28), QPointF(72, 66)}) {
        ellipseShadow(p, c + QPointF(8, 10), 12, 6);
        p.setPen(QPen(QColor(100, 100, 110), 1));
        for (int i = -1; i <= 1; ++i)
            p.drawLine(c + QPointF(i * 7, 4), c + QPointF(i * 8, 14));
        QRadialGradient g(c + QPointF(-4, -4), 16);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(0.5, QColor(220, 222, 226));
        g.setColorAt(1, QColor(140, 142, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 11, 11);
        p.setPen(QPen(QColor(160, 160, 170), 0.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 11, 3);
    }
    // Pipelines on low sleepers join the tanks to the control house: a dark
    // underside and a light top line make them read as round pipes.
    const QPolygonF runs[] = {
        QPolygonF() << QPointF(26, 58) << QPointF(26, 84) << QPointF(64, 84) << QPointF(64, 80),
        QPolygonF() << QPointF(48, 44) << QPointF(58, 44) << QPointF(58, 72) << QPointF(62, 72)};
    const QColor pipeCol[] = {QColor(230, 196, 50), QColor(200, 200, 204)};
    // The passes per pipe are a shadow moved down and right, a dark body and a thin light line
    // moved up and left. Finishing one pipe before the next keeps its three layers together. The
    // first run ends at (64, 80), the foot of the lower sphere's left leg.
    for (int i = 0; i < 2; ++i) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 30, 10, 70), 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(runs[i].translated(1, 1));
        p.setPen(QPen(tint(pipeCol[i], -35), 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(runs[i]);
        p.setPen(QPen(tint(pipeCol[i], 25), 0.7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(runs[i].translated(-0.4, -0.4));
    }
    const Block ctrl{QRectF(10, 66, 16, 10), 10, QColor(130, 130, 136), QColor(220, 214, 200)};
    drawBlock(p, ctrl);
    windows(p, ctrl.wall(), 2, 1, 3, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 190, 40));
    QPolygonF warn;
    warn << QPointF(40, 86) << QPointF(44, 92) << QPointF(36, 92);
    p.drawPolygon(warn);
    (void)rng;
}

void a54(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const QColor sludge(110, 120, 80);
    for (const QPointF& c : {QPointF(27, 27), QPointF(67, 27), QPointF(27, 67)}) {
        const QRectF r(c.x() - 18, c.y() - 18, 36, 36);
        basin(p, r, sludge, true);
        // Rotating scraper bridge across the basin.
        p.save();
        p.setPen(QPen(QColor(220, 220, 220), 1.6));
        // The bridge reaches about 16.2 from the middle. The basin has a radius of 18 with a rim
        // of 2, so the water ends at 16 and the bridge just touches the rim.
        p.drawLine(c, c + QPointF(15, -6));
        p.setPen(QPen(QColor(160, 200, 150, 160), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 10, 10);
        p.drawEllipse(c, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 200));
        p.drawEllipse(c, 2.5, 2.5);
        p.restore();
    }
    // Aeration tank with bubbling water and the control hut.
    basin(p, QRectF(50, 50, 42, 22), QColor(100, 140, 110), false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 240, 230, 200));
    // The bubbles keep 2 clear of the water's edge, which lies at 52 to 90 by 52 to 70, so with a
    // radius of 0.7 they don't touch the rim. They use the generator, and the two bushes at the
    // end follow from where it stands afterwards.
    for (int i = 0; i < 40; ++i)
        p.drawEllipse(QPointF(rng.range(54, 88), rng.range(54, 68)), 0.7, 0.7);
    const Block hut{QRectF(58, 78, 20, 8), 8, QColor(160, 84, 60), QColor(226, 216, 196),
                    Roof::GableH};
    drawBlock(p, hut);
    door(p, QRectF(66, 89, 4, 5), QColor(90, 90, 100));
    p.setPen(QPen(QColor(90, 90, 110), 1.2));
    // Short pipes bridge the gaps of 4 between the round basins: 27 + 18 = 45 is the right edge of
    // the first and 67 - 18 = 49 the left edge of its neighbour. The second pipe does the same
    // downwards.
    p.drawLine(QPointF(45, 27), QPointF(49, 27));
    p.drawLine(QPointF(27, 45), QPointF(27, 49));
    bush(p, rng, QPointF(86, 88), 4);
    bush(p, rng, QPointF(14, 90), 4);
}

// ---------------------------------------------------------------- transport

void a61(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(120, 122, 126));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(120, 122, 126), 8, 0.4);
    const Block term{QRectF(8, 8, 40, 14), 12, QColor(80, 120, 160), QColor(236, 232, 220)};
    drawBlock(p, term);
    windows(p, term.wall().adjusted(1, 0, -2, -1), 5, 1, 5, 6, QColor(110, 160, 200));
    // Clock / timetable board beside the terminal.
    p.fillRect(QRectF(54, 12, 12, 8), QColor(30, 40, 60));
    p.fillRect(QRectF(55, 13, 10, 1), QColor(250, 200, 40));
    p.fillRect(QRectF(55, 15, 8, 1), QColor(250, 200, 40));
    p.fillRect(QRectF(55, 17, 9, 1), QColor(250, 200, 40));
    // Platforms with shelters, buses alongside.
    for (int i = 0; i < 3; ++i) {
        // Platforms lie at y = 40, 58 and 76 with lanes between them. The buses below stand at 51,
        // 69 and 87, 11 below the platform they serve, so a change of the spacing here has to be
        // repeated there.
        const double y = 40 + i * 18;
        p.fillRect(QRectF(10, y, 78, 5), pal::paving);
        p.fillRect(QRectF(10, y + 4.2, 78, 0.8), QColor(240, 220, 60));
        const QRectF canopy(16, y - 1.5, 60, 4);
        castShadow(p, canopy, 4);
        p.fillRect(canopy, QColor(80, 120, 160));
        p.fillRect(QRectF(canopy.left(), canopy.top(), canopy.width(), 1), QColor(130, 170, 200));
    }
    bus(p, QPointF(30, 51), QColor(230, 190, 40));
    bus(p, QPointF(62, 51), QColor(60, 130, 200));
    bus(p, QPointF(42, 69), QColor(200, 50, 40));
    bus(p, QPointF(40, 87), QColor(230, 190, 40));
    person(p, QPointF(80, 42), QColor(220, 60, 60));
    person(p, QPointF(84, 60), QColor(60, 90, 200));
    person(p, QPointF(20, 60), QColor(250, 250, 250));
    tree(p, rng, QPointF(86, 22), 6);
}

void a62(QPainter& p, Rng& rng) {
    lotBase(p, rng);
    const Block st{QRectF(16, 6, 62, 16), 18, QColor(160, 84, 60), QColor(240, 224, 170),
                   Roof::GableH};
    drawBlock(p, st);
    const QRectF w = st.wall();
    windows(p, w.adjusted(2, 0, -2, -1), 8, 1, 4, 8);
    // Clock tower in the middle of the station.
    const Block clock{QRectF(41, 0.5, 12, 8), 14, QColor(90, 96, 110), QColor(246, 236, 196),
                      Roof::Hip};
    drawBlock(p, clock);
    p.setPen(QPen(QColor(60, 50, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(47, 14), 3, 3);
    p.drawLine(QPointF(47, 14), QPointF(47, 11.8));
    p.drawLine(QPointF(47, 14), QPointF(48.6, 14));
    // Platform with a canopy, then two tracks and a train.
    p.fillRect(QRectF(5, 42, 90, 14), pal::paving);
    p.fillRect(QRectF(5, 55, 90, 1), QColor(240, 220, 60));
    const QRectF canopy(14, 44, 66, 6);
    castShadow(p, canopy, 5);
    p.fillRect(canopy, QColor(90, 110, 130));
    p.fillRect(QRectF(canopy.left(), canopy.top(), canopy.width(), 1.2), QColor(140, 160, 180));
    // The tracks come before the buffers and the train, which lie on top of them. The upper track
    // has its buffer at the left end and the lower one at the right end.
    rails(p, 64, 5, 95);
    rails(p, 80, 5, 95);
    tracksEnd(p, 64, 7);
    tracksEnd(p, 80, 93);
    // The three carriages are 26 long with gaps of 1 and span y = 60 to 68, centred on the upper
    // track at 64. The dark pane added after them sits at the right end of the last one.
    railCar(p, QRectF(10, 60, 26, 8), QColor(200, 40, 40), QColor(240, 240, 240));
    railCar(p, QRectF(37, 60, 26, 8), QColor(240, 240, 240), QColor(200, 40, 40));
    railCar(p, QRectF(64, 60, 26, 8), QColor(240, 240, 240), QColor(200, 40, 40));
    p.fillRect(QRectF(86.5, 61, 3, 6), QColor(40, 50, 65));
    p.fillRect(QRectF(5, 88, 90, 7), QColor(130, 160, 80));
    person(p, QPointF(24, 53), QColor(220, 60, 60));
    person(p, QPointF(60, 52), QColor(60, 90, 200));
    bush(p, rng, QPointF(10, 28), 4);
    bush(p, rng, QPointF(88, 28), 4);
}

void a63(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(120, 122, 126));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(120, 122, 126), 8, 0.4);
    const Block hall{QRectF(8, 6, 84, 22), 18, QColor(130, 140, 150), QColor(220, 210, 190),
                     Roof::GableH};
    drawBlock(p, hall);
    const QRectF w = hall.wall();
    for (int i = 0; i < 5; ++i) {
        const QRectF d(w.left() + 3 + i * 16.4, w.top() + 4, 12, 14);
        p.fillRect(d, QColor(110, 112, 116));
        p.setPen(QPen(QColor(80, 80, 86), 0.4));
        for (double y = d.top() + 1.5; y < d.bottom(); y += 1.5)
            p.drawLine(QPointF(d.left(), y), QPointF(d.right(), y));
    }
    // Buses parked nose-out in a long row.
    const QColor cols[] = {QColor(230, 190, 40), QColor(60, 130, 200), QColor(230, 190, 40),
                           QColor(200, 50, 40),  QColor(230, 190, 40), QColor(60, 130, 200),
                           QColor(230, 190, 40)};
    for (int i = 0; i < 7; ++i)
        bus(p, QPointF(13 + i * 12, 64), cols[i], true, 22);
    p.setPen(QPen(QColor(240, 240, 240), 0.6));
    for (int i = 0; i <= 7; ++i)
        p.drawLine(QPointF(7 + i * 12, 52), QPointF(7 + i * 12, 76));
    // Fuel point.
    roofBox(p, QRectF(70, 84, 14, 6), QColor(240, 240, 240));
    p.fillRect(QRectF(70, 89, 14, 1), QColor(220, 40, 40));
    bus(p, QPointF(40, 88), QColor(200, 50, 40));
}

void a64(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(120, 122, 126));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(120, 122, 126), 8, 0.4);
    // Kiosk at the back.
    const Block shop{QRectF(8, 8, 46, 14), 12, QColor(200, 200, 196), QColor(236, 232, 224)};
    drawBlock(p, shop);
    const QRectF w = shop.wall();
    p.fillRect(QRectF(w.left(), w.top(), w.width() - 1.5, 3), QColor(30, 140, 70));
    windows(p, w.adjusted(2, 3, -14, -1), 3, 1, 6, 5, QColor(120, 170, 200));
    door(p, QRectF(w.right() - 10, w.bottom() - 7, 6, 7), QColor(120, 170, 200));
    // Pump islands under the canopy; the forecourt shows in front of its edge.
    for (int i = 0; i < 3; ++i) {
        const double x = 20 + i * 20;
        p.fillRect(QRectF(x - 1.5, 56, 3, 14), QColor(200, 200, 196));
        roofBox(p, QRectF(x - 1.5, 57, 3, 3), QColor(240, 240, 240));
        p.fillRect(QRectF(x - 1.5, 57, 3, 1), QColor(30, 140, 70));
        roofBox(p, QRectF(x - 1.5, 65, 3, 3), QColor(240, 240, 240));
        p.fillRect(QRectF(x - 1.5, 65, 3, 1), QColor(30, 140, 70));
    }
    car(p, QPointF(14, 63), QColor(200, 40, 40), true);
    car(p, QPointF(46, 64), QColor(40, 80, 160), true);
    car(p, QPointF(66, 62), QColor(240, 240, 240), true);
    // Canopy in the house colours, on slim posts.
    const Block canopy{QRectF(8, 36, 66, 14), 3, QColor(240, 240, 236), QColor(30, 140, 70)};
    drawBlock(p, canopy);
    p.fillRect(QRectF(8, 49, 66, 1.2), QColor(240, 200, 30));
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(14 + i * 16, 40, 6, 6), QColor(250, 250, 240));
    // The posts start at y = 53, which is where the canopy ends: its roof reaches 50 and its edge
    // is 3 high. They are drawn last so that they stand in front of the islands.
    for (double x : {18.0, 38.0, 58.0})
        p.fillRect(QRectF(x, 53, 1, 5), QColor(150, 150, 150));
    // Price sign on a pole.
    castShadow(p, QRectF(80, 30, 10, 26), 20);
    // The pole goes first, and its upper end at 40 disappears behind the panel, which reaches down
    // to 42. Both are centred on x = 85.
    p.fillRect(QRectF(84.2, 40, 1.6, 20), QColor(120, 120, 120));
    p.fillRect(QRectF(80, 26, 10, 16), QColor(30, 140, 70));
    p.fillRect(QRectF(81, 27, 8, 4), QColor(240, 200, 30));
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(81, 32.5 + i * 3, 8, 2), QColor(20, 30, 40));
    p.fillRect(QRectF(8, 76, 84, 2), QColor(240, 240, 236));
    car(p, QPointF(60, 86), QColor(230, 190, 40));
    tree(p, rng, QPointF(86, 84), 5);
    bush(p, rng, QPointF(16, 86), 4);
}

void a65(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(124, 126, 130));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(124, 126, 130), 8, 0.4);
    const Block office{QRectF(66, 8, 24, 12), 10, QColor(200, 200, 200), QColor(240, 240, 236)};
    drawBlock(p, office);
    windows(p, office.wall().adjusted(1, 0, -8, -1), 2, 1, 4, 4);
    door(p, QRectF(82, 24, 4, 6), QColor(80, 110, 150));
    p.fillRect(QRectF(8, 8, 52, 10), QColor(250, 210, 40));
    signText(p, "AUTO BAZAR", QRectF(10, 9.5, 48, 7), QColor(200, 30, 30));
    const QColor cols[] = {QColor(200, 40, 40),  QColor(240, 240, 240), QColor(40, 80, 160),
                           QColor(60, 60, 60),   QColor(220, 200, 60),  QColor(60, 140, 80),
                           QColor(240, 130, 30), QColor(150, 150, 160), QColor(120, 50, 140)};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < 7; ++i) {
            // The front row has five cars and not seven, because the office takes up the upper
            // right corner. The other three rows are full, which makes 26 cars. The jump happens
            // before a colour is picked, so the skipped places take no random values.
            if (row == 0 && i >= 5)
                continue;
            car(p, QPointF(12 + i * 11.5, 34 + row * 16), cols[rng.pick(9)], false);
            // Price tag on the windscreen.
            p.fillRect(QRectF(12 + i * 11.5 + 1.5, 34 + row * 16 - 1, 1.2, 2),
                       QColor(250, 250, 120));
        }
    }
    // Bunting strung over the lot.
    p.save();
    const QColor flag[] = {QColor(230, 40, 40), QColor(250, 210, 40), QColor(40, 110, 220),
                           QColor(250, 250, 250)};
    for (int line = 0; line < 2; ++line) {
        const double y0 = 26 + line * 32;
        p.setPen(QPen(QColor(60, 60, 60), 0.3));
        p.drawLine(QPointF(6, y0), QPointF(94, y0));
        p.setPen(Qt::NoPen);
        // There are 22 pennants at steps of 4, each 3 wide. The last starts at 91 and ends at 94,
        // exactly where the string ends. The colours repeat after four. The strings are painted
        // after the cars, so they hang above them.
        for (int i = 0; i < 22; ++i) {
            QPolygonF t;
            const double x = 7 + i * 4;
            t << QPointF(x, y0) << QPointF(x + 3, y0) << QPointF(x + 1.5, y0 + 2.5);
            p.setBrush(flag[i % 4]);
            p.drawPolygon(t);
        }
    }
    p.restore();
}

// ---------------------------------------------------------------- industry

void a71(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(150, 150, 144));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(150, 150, 144), 10, 0.4);
    const Block shed{QRectF(6, 6, 88, 36), 14, QColor(170, 176, 182), QColor(200, 196, 186),
                     Roof::GableH};
    drawBlock(p, shed);
    // Skylight strips along the roof.
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(12 + i * 16, 24, 8, 3), QColor(160, 200, 220));
    const QRectF w = shed.wall();
    for (int i = 0; i < 5; ++i) {
        // The bay doors start 3 below the top of the wall and are 11 high, which adds up to the
        // wall's 14. Their middles are x = 17, 34, 51, 68 and 85; the lorries below use the first
        // and the third of these.
        const QRectF d(w.left() + 6 + i * 17, w.top() + 3, 10, 11);
        p.fillRect(d.adjusted(-1, -1, 1, 0), QColor(60, 60, 66));
        p.fillRect(d, QColor(90, 110, 140));
        p.setPen(QPen(QColor(70, 88, 116), 0.4));
        for (double y = d.top() + 1.5; y < d.bottom(); y += 1.5)
            p.drawLine(QPointF(d.left(), y), QPointF(d.right(), y));
    }
    // Lorries backed up to the loading bays.
    truck(p, QPointF(17, 68), QColor(40, 90, 160), QColor(230, 230, 230), true, 22);
    truck(p, QPointF(51, 68), QColor(200, 40, 40), QColor(230, 230, 230), true, 22);
    const QColor loads[] = {QColor(190, 150, 100), QColor(70, 120, 190), QColor(200, 180, 130)};
    // Stacks the goods in two columns and three rows: i % 2 gives the column and i / 2 the row.
    // The pallets are 5 wide at steps of 6.5 and 7, so narrow strips of ground stay visible.
    for (int i = 0; i < 6; ++i)
        pallet(p, QPointF(30 + (i % 2) * 6.5, 66 + (i / 2) * 7), loads[i % 3]);
    for (int i = 0; i < 4; ++i)
        pallet(p, QPointF(70 + (i % 2) * 8, 62 + (i / 2) * 8), loads[(i + 1) % 3]);
    // Forklift.
    p.fillRect(QRectF(82, 80, 5, 4), QColor(240, 190, 30));
    p.fillRect(QRectF(80, 81, 2, 0.6), QColor(60, 60, 60));
    p.fillRect(QRectF(80, 82.6, 2, 0.6), QColor(60, 60, 60));
    p.setPen(QPen(QColor(240, 220, 60), 0.7));
    p.drawLine(QPointF(6, 88), QPointF(94, 88));
}

void a72(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(150, 150, 144));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(150, 150, 144), 10, 0.4);
    // Sawtooth-roofed workshop: north-light glazing in every tooth.
    const QRectF roof(8, 14, 60, 30);
    const Block hall{roof, 16, QColor(150, 150, 150), QColor(180, 100, 76)};
    // As for the vaulted hall, shadow and wall are drawn by hand, because the sawtooth roof
    // replaces the one drawBlock would paint.
    castShadow(p, hall.visual(), 20);
    p.fillRect(hall.wall(), hall.wallColour);
    for (int i = 0; i < 6; ++i) {
        // Six teeth of 10 make up the roof's 60. From left to right a tooth has a grey slope of
        // 6.5 with a light strip on its ridge and then 3.5 of glass with a dark edge of 0.7. The
        // narrow strips overlap the wide ones and so come after them.
        const QRectF t(roof.left() + i * 10, roof.top(), 10, roof.height());
        p.fillRect(QRectF(t.left(), t.top(), 6.5, t.height()), QColor(166, 166, 166));
        p.fillRect(QRectF(t.left(), t.top(), 1.2, t.height()), QColor(190, 190, 190));
        p.fillRect(QRectF(t.left() + 6.5, t.top(), 3.5, t.height()), QColor(140, 180, 210));
        p.fillRect(QRectF(t.left() + 9.3, t.top(), 0.7, t.height()), QColor(80, 90, 100));
    }
    windows(p, hall.wall().adjusted(1, 0, -1, -2), 7, 1, 4, 6, QColor(60, 80, 100));
    door(p, QRectF(56, 50, 8, 10), QColor(80, 90, 100));
    // Office block at the front corner and the brick stack.
    const Block office{QRectF(72, 30, 20, 12), 18, QColor(140, 140, 146), QColor(236, 230, 214)};
    drawBlock(p, office);
    windows(p, office.wall().adjusted(1, 0, -1, -1), 3, 3, 3.2, 3);
    chimney(p, rng, QPointF(86, 30), 5, 18, true);
    // Yard: drums, a pile of material and a parked van.
    for (int i = 0; i < 5; ++i) {
        const QPointF c(14 + i * 4.5, 74);
        ellipseShadow(p, c + QPointF(1, 1), 2, 2);
        p.setPen(Qt::NoPen);
        // The drums alternate between red and blue. The brush must be set again in each round, as
        // the small pale highlight at the end leaves it half-transparent grey.
        p.setBrush(i % 2 ? QColor(40, 90, 160) : QColor(200, 60, 40));
        p.drawEllipse(c, 2, 2);
        p.setBrush(QColor(220, 220, 220, 120));
        p.drawEllipse(c + QPointF(-0.5, -0.5), 0.8, 0.8);
    }
    heap(p, QPointF(48, 80), 9, QColor(120, 100, 80));
    truck(p, QPointF(78, 76), QColor(240, 240, 240), QColor(240, 240, 240), true, 16);
    pallet(p, QPointF(16, 86), QColor(190, 150, 100));
    pallet(p, QPointF(23, 86), QColor(190, 150, 100));
    fenceLine(p, QPointF(6, 92), QPointF(94, 92), QColor(190, 190, 190));
}

void a73(QPainter& p, Rng& rng) {
    lotBase(p, rng, QColor(140, 140, 136));
    speckle(p, rng, QRectF(5, 5, 90, 90), QColor(140, 140, 136), 10, 0.4);
    // Three stacks along the back, smoking.
    const Block hall1{QRectF(6, 30, 56, 24), 18, QColor(120, 124, 130), QColor(160, 90, 70),
                      Roof::GableH};
    const Block hall2{QRectF(40, 58, 52, 14), 14, QColor(140, 146, 150), QColor(200, 190, 176),
                      Roof::Flat};
    // The stacks are drawn before the hall, so the hall's roof hides whatever of them falls within
    // its area and they seem to rise from behind it. Their smoke shares the generator, so their
    // order matters too.
    chimney(p, rng, QPointF(14, 36), 6, 24, true);
    chimney(p, rng, QPointF(28, 36), 6, 24, true);
    chimney(p, rng, QPointF(42, 36), 6, 24, true);
    drawBlock(p, hall1);
    windows(p, hall1.wall().adjusted(1, 0, -1, -1), 7, 2, 4, 4, QColor(60, 70, 90));
    // Silos and a conveyor.
    cylinder(p, QPointF(74, 14), 7, 30, QColor(200, 200, 204), QColor(170, 170, 176));
    cylinder(p, QPointF(88, 18), 5.5, 26, QColor(200, 200, 204), QColor(170, 170, 176));
    p.setPen(QPen(QColor(80, 80, 86), 2));
    // The conveyor climbs from the right edge of the hall at x = 62 to the first silo, whose
    // middle is x = 74. It is drawn after both so that neither end is covered.
    p.drawLine(QPointF(62, 40), QPointF(74, 24));
    // The second hall stands further forward and overlaps the front of the first one between x =
    // 40 and 62, so it can't be drawn any earlier. Its vents and gates follow on top.
    drawBlock(p, hall2);
    for (int i = 0; i < 4; ++i)
        roofBox(p, QRectF(46 + i * 11, 62, 6, 5));
    const QRectF w2 = hall2.wall();
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(w2.left() + 6 + i * 16, w2.top() + 3, 10, 11), QColor(100, 104, 110));
    truck(p, QPointF(18, 84), QColor(240, 190, 30), QColor(120, 120, 120), false, 22);
    p.setPen(QPen(QColor(240, 220, 60), 0.7));
    p.drawLine(QPointF(6, 93), QPointF(94, 93));
}

// Ties a lot name to the function that paints it. The name points to a string literal, so there is
// nothing to release and copies of an entry stay valid for the whole run.
struct Entry {
    const char* name;
    LotFn fn;
};

// Returns the list of lots, built on the first call and then kept, so callers may hold the
// reference. A new painter becomes reachable by a line here and nowhere else. The names must be
// unique, because the search in drawLot stops at the first match, and plain ASCII, as they are
// read as Latin-1.
const std::vector<Entry>& table() {
    static const std::vector<Entry> t = {
        {"b0", b0},   {"b1", b1},   {"b2", b2},   {"b3", b3},   {"b4", b4},   {"b5", b5},
        {"b6", b6},   {"b7", b7},   {"b8", b8},   {"b9", b9},   {"b10", b10}, {"a11", a11},
        {"a12", a12}, {"a13", a13}, {"a21", a21}, {"a22", a22}, {"a23", a23}, {"a24", a24},
        {"a25", a25}, {"a26", a26}, {"a27", a27}, {"a28", a28}, {"a31", a31}, {"a32", a32},
        {"a33", a33}, {"a41", a41}, {"a42", a42}, {"a43", a43}, {"a44", a44}, {"a45", a45},
        {"a51", a51}, {"a52", a52}, {"a53", a53}, {"a54", a54}, {"a61", a61}, {"a62", a62},
        {"a63", a63}, {"a64", a64}, {"a65", a65}, {"a71", a71}, {"a72", a72}, {"a73", a73}};
    return t;
}

} // namespace

// Gives the names in the order of the table, not sorted. A name from this list is sure to be found
// by drawLot, since both go through the same table.
QStringList lotNames() {
    QStringList names;
    for (const Entry& e : table())
        names << QString::fromLatin1(e.name);
    return names;
}

// Paints the named lot into the square from 0 to 100 in the painter's current coordinates; the
// caller sets position and size through the transform. The name must match exactly, including
// case. An unknown name paints nothing and reports nothing, so callers who need to know should
// check against lotNames.
void drawLot(QPainter& p, const QString& name) {
    for (const Entry& e : table()) {
        if (name == QLatin1String(e.name)) {
            // The generator is made anew for every call and from the name alone, so a lot doesn't
            // depend on which lots were painted before it. Renaming a lot gives its generator
            // another start.
            Rng rng(name);
            // Several painters leave their own pen and brush set when they finish. This pair of
            // save and restore keeps that, the render hint and the clip away from the caller, so
            // it has to enclose all of them.
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            // Shadows and smoke may reach over the edge of the lot, and the clip stops them from
            // running into a neighbour. Intersecting keeps a narrower clip the caller may have
            // set, where replacing it would not.
            p.setClipRect(QRectF(0, 0, 100, 100), Qt::IntersectClip);
            e.fn(p, rng);
            p.restore();
            return;
        }
    }
}

// Paints one lot into an image of its own. The scale is the number of pixels per lot unit and must
// be at least 1: a scale of 3 gives 300 by 300 pixels. The painter is scaled instead of the
// finished picture, so lines and text stay sharp at larger sizes.
QImage lotImage(const QString& name, int scale) {
    QImage img(100 * scale, 100 * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it has to be filled before painting. With an unknown
    // name the black stays as it is and the caller gets a plain black picture.
    img.fill(Qt::black);
    QPainter p(&img);
    if (scale != 1)
        p.scale(scale, scale);
    drawLot(p, name);
    // Ends the painting before the image is handed back, so that no painter is still active on it
    // when it is returned.
    p.end();
    return img;
}

} // namespace pg
