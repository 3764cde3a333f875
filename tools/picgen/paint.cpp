/*
 * Paints the reusable pieces of the pictures (ground, buildings, plants, vehicles, smoke) with
 * plain QPainter calls, and turns text into outlines. Drawing is back to front: lotBase covers the
 * whole 100 x 100 square, so it has to come first, and pieces that cast a shadow lay it down
 * before their own body. Light comes from the upper left, which is why tint() brightens top and
 * left edges and shadows fall to the right and down. Functions that take an Rng advance the
 * caller's generator, so adding, removing or reordering such calls changes the random details of
 * everything drawn afterwards.
 */
#include "paint.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pg {

// Starts from the FNV offset basis, which is also the state an empty name leaves behind.
Rng::Rng(const QString& name) : s_(2166136261u) {
    // FNV-1a of the name: each picture gets its own stable sequence.
    for (QChar ch : name) {
        // A whole 16-bit UTF-16 unit goes in per step, not a byte, so the hash differs from
        // bytewise FNV-1a once a name leaves the 8-bit range.
        s_ ^= ch.unicode();
        s_ *= 16777619u;
    }
    // The generator must not start from zero, so the one hash value that would do so is replaced
    // by 1.
    if (s_ == 0)
        s_ = 1;
}

// Positive percentages move each channel towards 255, negative ones scale it towards 0, and alpha
// is kept. A channel of 100 becomes 100 + 155 * 20 / 100 = 131 at +20 and 100 * 80 / 100 = 80 at
// -20. Keep pct within -100 to 100, or channels leave the range QColor accepts.
QColor tint(const QColor& c, int pct) {
    auto mix = [pct](int v) {
        if (pct >= 0)
            return v + (255 - v) * pct / 100;
        return v * (100 + pct) / 100;
    };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()), c.alpha());
}

// Works on whole unit cells: the rectangle's edges are cut to integers, and each cell is either
// skipped or refilled with a tint of base up to spread percent lighter or darker. The ground
// itself must already be painted, because skipped cells are left as they are.
void speckle(QPainter& p, Rng& rng, const QRectF& r, const QColor& base, int spread,
             double density) {
    p.save();
    // Without antialiasing the cells keep hard edges and leave no faint seams when the painter is
    // scaled.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const int x0 = static_cast<int>(r.left());
    const int y0 = static_cast<int>(r.top());
    const int x1 = static_cast<int>(r.right());
    const int y1 = static_cast<int>(r.bottom());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Every cell uses one chance() draw and only a hit goes on to range(), so changing the
            // area or the density shifts all later draws from the same rng.
            if (!rng.chance(density))
                continue;
            const int d = static_cast<int>(rng.range(-spread, spread));
            p.fillRect(QRect(x, y, 1, 1), tint(base, d));
        }
    }
    p.restore();
}

// Layers run from the outside in: street over the full square, then the kerb, then the plot, each
// covering the middle of the one before. The plot is speckled only after its fill, which would
// otherwise wipe the grain out.
void lotBase(QPainter& p, Rng& rng, const QColor& groundColour) {
    p.fillRect(QRectF(0, 0, 100, 100), pal::asphalt);
    speckle(p, rng, QRectF(0, 0, 100, 100), pal::asphalt, 10, 0.35);
    // Centre-line dashes sit on the outermost pixel row: two neighbouring lots
    // put theirs side by side and together draw the middle of the street.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor dash(226, 222, 208);
    // Gives six dashes per edge, starting at 14, 26, 38, 50, 62 and 74. All four edges use the
    // same offsets, so the dashes of adjoining lots line up.
    for (int i = 14; i < 86; i += 12) {
        p.fillRect(QRect(i, 0, 6, 1), dash);
        p.fillRect(QRect(i, 99, 6, 1), dash);
        p.fillRect(QRect(0, i, 1, 6), dash);
        p.fillRect(QRect(99, i, 1, 6), dash);
    }
    // The kerb is filled as a full square; only the rim that the ground fill on the next line
    // leaves uncovered stays visible.
    p.fillRect(QRectF(kStreet, kStreet, 100 - 2 * kStreet, 100 - 2 * kStreet), pal::kerb);
    p.fillRect(QRectF(kInner, kInner, kInnerSize, kInnerSize), groundColour);
    p.restore();
    speckle(p, rng, QRectF(kInner, kInner, kInnerSize, kInnerSize), groundColour, 12, 0.45);
    // The kerb catches the light on its top/left faces and is shaded below/right.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // One unit longer than the plot, so that this strip also fills the corner below the right-hand
    // strip.
    p.fillRect(QRectF(kInner, kInner + kInnerSize, kInnerSize + 1, 1), tint(pal::kerb, -25));
    p.fillRect(QRectF(kInner + kInnerSize, kInner, 1, kInnerSize), tint(pal::kerb, -25));
    p.restore();
}

// The offset grows with height until both limits are reached at 20: a height of 10 shifts the
// shadow by 4.5 and 2, and anything from 20 up by 9 and 4. Zero or negative heights draw nothing.
void castShadow(QPainter& p, const QRectF& visual, double height) {
    if (height <= 0)
        return;
    const double dx = std::min(height * 0.45, 9.0);
    const double dy = std::min(height * 0.2, 4.0);
    const QRectF s = visual.translated(dx, dy);
    QPolygonF poly;
    // The outline closes with a diagonal from the bottom left to the top right of the object, so
    // half of the shadow lies beneath it. The object must therefore be painted afterwards to cover
    // that half.
    poly << visual.topRight() << s.topRight() << s.bottomRight() << s.bottomLeft()
         << visual.bottomLeft();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 80));
    p.drawPolygon(poly);
    p.restore();
}

// The centre is that of the shadow, not of the object; callers add the shift to the lower right
// themselves.
void ellipseShadow(QPainter& p, const QPointF& c, double rx, double ry) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 75));
    p.drawEllipse(c, rx, ry);
    p.restore();
}

namespace {

// Leaves its pen and brush set on the painter, so callers save and restore around it and set a new
// pen before drawing lines.
void fillPoly(QPainter& p, const QPolygonF& poly, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(poly);
}

// Thin lines across a roof face read as rows of tiles or seams of sheet metal.
void roofLines(QPainter& p, const QPolygonF& face, const QRectF& bounds, const QColor& c,
               bool horizontal, double step) {
    // Lines are spaced from the edge of bounds, one step in, and then clipped to the face. Passing
    // the whole roof as bounds keeps the spacing tied to the roof rather than to the single face.
    // The clip intersects any clip already active, and restore() removes it again. The step must
    // be positive or the loops would not end.
    p.save();
    QPainterPath clip;
    clip.addPolygon(face);
    p.setClipPath(clip, Qt::IntersectClip);
    p.setPen(QPen(c, 0.6));
    if (horizontal) {
        for (double y = bounds.top() + step; y < bounds.bottom(); y += step)
            p.drawLine(QPointF(bounds.left(), y), QPointF(bounds.right(), y));
    } else {
        for (double x = bounds.left() + step; x < bounds.right(); x += step)
            p.drawLine(QPointF(x, bounds.top()), QPointF(x, bounds.bottom()));
    }
    p.restore();
}

} // namespace

// The shadow height adds 30 % of the roof's depth to the wall height, so a wall of 10 under a roof
// 20 deep shades like an object 16 high. Each roof kind then paints its own faces, and any kind
// other than GableV, GableH or Flat is drawn as a hipped roof.
void drawBlock(QPainter& p, const Block& b) {
    castShadow(p, b.visual(), b.wallH + b.roof.height() * 0.3);
    p.save();
    const QRectF r = b.roof;
    const QRectF w = b.wall();
    const QColor lit = tint(b.roofColour, 18);
    const QColor dark = tint(b.roofColour, -22);
    const QColor seam = tint(b.roofColour, -12);

    // Front wall first; the roof overhangs it by a hair so the eave reads.
    if (b.kind == Roof::GableV) {
        QPolygonF wall;
        // The gable's tip rises from the roof's lower edge by 45 % of its depth or 35 % of its
        // width, whichever is less. A roof 30 wide and 40 deep gives min(18, 10.5) = 10.5, so
        // wide, shallow roofs keep some slope above the tip.
        const double apex = r.bottom() - std::min(r.height() * 0.45, r.width() * 0.35);
        wall << QPointF(w.left(), w.top()) << QPointF(w.center().x(), apex)
             << QPointF(w.right(), w.top()) << w.bottomRight() << w.bottomLeft();
        QPolygonF roofPoly;
        roofPoly << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
        const double mid = r.center().x();
        fillPoly(p,
                 QPolygonF() << r.topLeft() << QPointF(mid, r.top()) << QPointF(mid, apex)
                             << QPointF(r.left(), r.bottom()),
                 lit);
        fillPoly(p,
                 QPolygonF() << QPointF(mid, r.top()) << r.topRight() << r.bottomRight()
                             << QPointF(mid, apex),
                 b.roofColour);
        // The rows are ruled across the whole roof rectangle, including the notch under the two
        // slopes. In this branch the wall is therefore filled after the roof, to hide the rows
        // that run through the gable.
        roofLines(p, roofPoly, r, seam, true, 2.5);
        fillPoly(p, wall, b.wallColour);
        p.setPen(QPen(dark, 1.2));
        p.drawLine(QPointF(w.left() - 0.5, w.top() + 0.5), QPointF(w.center().x(), apex));
        p.drawLine(QPointF(w.center().x(), apex), QPointF(w.right() + 0.5, w.top() + 0.5));
        p.setPen(QPen(tint(b.roofColour, 30), 1));
        p.drawLine(QPointF(mid, r.top()), QPointF(mid, apex));
    } else {
        p.fillRect(w, b.wallColour);
        // Right end of the wall turns away from the light.
        p.fillRect(QRectF(w.right() - 1.5, w.top(), 1.5, w.height()), tint(b.wallColour, -15));
        p.fillRect(QRectF(w.left(), w.bottom() - 1, w.width(), 1), tint(b.wallColour, -30));
        if (b.kind == Roof::Flat) {
            p.fillRect(r, b.roofColour);
            p.fillRect(QRectF(r.left(), r.top(), r.width(), 1.2), lit);
            p.fillRect(QRectF(r.left(), r.top(), 1.2, r.height()), lit);
            // The dark edges come after the light ones and so win the two corners where they meet.
            p.fillRect(QRectF(r.left(), r.bottom() - 1.4, r.width(), 1.4), dark);
            p.fillRect(QRectF(r.right() - 1.2, r.top(), 1.2, r.height()), dark);
            p.fillRect(QRectF(r.left() + 2.2, r.top() + 2.2, r.width() - 4.4, 0.8), seam);
        } else if (b.kind == Roof::GableH) {
            // The ridge sits above the middle, so the slope facing the viewer looks deeper: a roof
            // 20 deep splits into 8.4 behind and 11.6 in front.
            const double ridge = r.top() + r.height() * 0.42;
            const QPolygonF back = QPolygonF(QRectF(r.left(), r.top(), r.width(), ridge - r.top()));
            const QPolygonF front =
                QPolygonF(QRectF(r.left(), ridge, r.width(), r.bottom() - ridge));
            fillPoly(p, back, lit);
            fillPoly(p, front, b.roofColour);
            roofLines(p, back, r, seam, false, 2.2);
            roofLines(p, front, r, seam, true, 2.2);
            p.setPen(QPen(tint(b.roofColour, 35), 1));
            p.drawLine(QPointF(r.left(), ridge), QPointF(r.right(), ridge));
            p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), dark);
        } else {
            // Using the shorter side keeps the ridge ends from crossing, since the two insets
            // together take at most 90 % of the width. A 40 x 20 roof has insets of 9 and a ridge
            // 22 long; a 30 x 30 roof has 13.5 and a ridge of 3.
            const double inset = std::min(r.width(), r.height()) * 0.45;
            const double ridgeY = r.top() + r.height() * 0.42;
            const QPointF a(r.left() + inset, ridgeY);
            const QPointF c(r.right() - inset, ridgeY);
            const QPolygonF back = QPolygonF() << r.topLeft() << r.topRight() << c << a;
            const QPolygonF left = QPolygonF() << r.topLeft() << a << r.bottomLeft();
            const QPolygonF right = QPolygonF() << r.topRight() << r.bottomRight() << c;
            const QPolygonF front = QPolygonF() << a << c << r.bottomRight() << r.bottomLeft();
            // The four tints follow the light: left face palest, then back, then front in the
            // plain colour, and right darkest.
            fillPoly(p, back, tint(b.roofColour, 12));
            fillPoly(p, left, tint(b.roofColour, 24));
            fillPoly(p, right, tint(b.roofColour, -25));
            fillPoly(p, front, b.roofColour);
            roofLines(p, front, r, seam, true, 2.2);
            p.setPen(QPen(tint(b.roofColour, 35), 0.8));
            p.drawLine(a, c);
            p.drawLine(r.topLeft(), a);
            p.drawLine(r.bottomLeft(), a);
            p.setPen(QPen(dark, 0.8));
            p.drawLine(r.topRight(), c);
            p.drawLine(r.bottomRight(), c);
        }
    }
    p.restore();
}

// Spreads the windows evenly, with the same gap at the ends of the band as between them. Four
// windows 4 wide in a band of 40 get gaps of (40 - 16) / 5 = 4.8. If they do not fit, the gaps
// turn negative and the windows overlap.
void windows(QPainter& p, const QRectF& band, int cols, int rows, double w, double h,
             const QColor& glass, const QColor& frame) {
    const double gapX = (band.width() - cols * w) / (cols + 1);
    const double gapY = (band.height() - rows * h) / (rows + 1);
    p.save();
    p.setPen(Qt::NoPen);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const QRectF win(band.left() + gapX + i * (w + gapX),
                             band.top() + gapY + j * (h + gapY), w, h);
            // The frame reaches half a unit past the glass, so with gaps under 0.5 it would paint
            // over the glass of the window drawn before it.
            p.fillRect(win.adjusted(-0.5, -0.5, 0.5, 0.5), frame);
            p.fillRect(win, glass);
            // Sky reflection in the upper left pane.
            p.fillRect(QRectF(win.left(), win.top(), w * 0.45, h * 0.4), tint(glass, 35));
        }
    }
    p.restore();
}

void door(QPainter& p, const QRectF& r, const QColor& c) {
    // The frame is not widened at the bottom, so the door stands directly on the rectangle's lower
    // edge.
    p.fillRect(r.adjusted(-0.5, -0.5, 0.5, 0), tint(c, -35));
    p.fillRect(r, c);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 0.8), tint(c, 25));
}

void roofBox(QPainter& p, const QRectF& r, const QColor& c) {
    // A fixed height of 3 gives every box the same short shadow, 1.35 across and 0.6 down,
    // whatever its size.
    castShadow(p, r, 3);
    p.fillRect(r, c);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), tint(c, 25));
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), tint(c, -30));
}

// Takes twelve draws from rng, two for each clump. The trunk is painted before the crown, which
// hides all but its foot.
void tree(QPainter& p, Rng& rng, const QPointF& c, double r, const QColor& leaf) {
    ellipseShadow(p, c + QPointF(r * 0.55, r * 0.55), r * 0.95, r * 0.75);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(pal::trunk);
    p.drawRect(QRectF(c.x() - r * 0.12, c.y() + r * 0.3, r * 0.24, r * 0.75));
    p.setBrush(tint(leaf, -30));
    p.drawEllipse(c, r, r * 0.92);
    // Clumps of foliage, the ones nearer the light paler.
    for (int i = 0; i < 6; ++i) {
        const double a = rng.range(0, 6.283);
        // At most half a radius out, a clump of half the crown's size still stays inside the
        // crown, so the tree's outline does not depend on the random values.
        const double d = rng.range(0.1, 0.5) * r;
        const QPointF q = c + QPointF(std::cos(a) * d, std::sin(a) * d * 0.9);
        p.setBrush(tint(leaf, static_cast<int>(-6 - 8 * std::cos(a + 0.8))));
        p.drawEllipse(q, r * 0.5, r * 0.45);
    }
    p.setBrush(tint(leaf, 22));
    p.drawEllipse(c + QPointF(-r * 0.32, -r * 0.32), r * 0.38, r * 0.32);
    p.setBrush(tint(leaf, 38));
    p.drawEllipse(c + QPointF(-r * 0.42, -r * 0.42), r * 0.16, r * 0.13);
    p.restore();
}

// Uses no random values, so conifers can be added without disturbing the rest of the picture.
void conifer(QPainter& p, const QPointF& c, double r) {
    ellipseShadow(p, c + QPointF(r * 0.6, r * 0.5), r * 0.9, r * 0.6);
    p.save();
    p.setPen(Qt::NoPen);
    // Three stacked tiers, narrowing upward, lit on the left.
    for (int i = 0; i < 3; ++i) {
        // Tiers are r, 0.75r and 0.5r in half-width, with their bases at 0.6r and 0.05r below the
        // centre and 0.5r above it. They go from bottom to top so that each overlaps the tip of
        // the one below; the highest tip lies 1.1r above the centre.
        const double s = r * (1.0 - i * 0.25);
        const double y = c.y() + r * 0.6 - i * r * 0.55;
        QPolygonF left, right;
        left << QPointF(c.x(), y - s * 1.2) << QPointF(c.x() - s, y)
             << QPointF(c.x(), y + s * 0.15);
        right << QPointF(c.x(), y - s * 1.2) << QPointF(c.x() + s, y)
              << QPointF(c.x(), y + s * 0.15);
        p.setBrush(QColor(48, 108, 58));
        p.drawPolygon(left);
        p.setBrush(QColor(30, 78, 44));
        p.drawPolygon(right);
    }
    p.restore();
}

void bush(QPainter& p, Rng& rng, const QPointF& c, double r, const QColor& leaf) {
    ellipseShadow(p, c + QPointF(r * 0.4, r * 0.4), r, r * 0.7);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(tint(leaf, -25));
    p.drawEllipse(c, r, r * 0.85);
    for (int i = 0; i < 3; ++i) {
        // The range leans to the negative side, which pulls the clumps towards the light, and each
        // later clump is paler than the one it may cover.
        const QPointF q = c + QPointF(rng.range(-0.4, 0.3) * r, rng.range(-0.4, 0.3) * r);
        p.setBrush(tint(leaf, 5 + i * 8));
        p.drawEllipse(q, r * 0.45, r * 0.4);
    }
    p.restore();
}

void flowers(QPainter& p, Rng& rng, const QRectF& bed, int count) {
    static const QColor colours[] = {QColor(230, 60, 60), QColor(250, 220, 60),
                                     QColor(250, 250, 250), QColor(200, 90, 200),
                                     QColor(250, 150, 40)};
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Only the centres are kept inside the bed, so a flower can stick out by its radius of
        // 0.9.
        const QPointF q(rng.range(bed.left(), bed.right()), rng.range(bed.top(), bed.bottom()));
        // The argument to pick() must match the number of entries in colours.
        p.setBrush(colours[rng.pick(5)]);
        p.drawEllipse(q, 0.9, 0.9);
    }
    p.restore();
}

void hedge(QPainter& p, const QRectF& r) {
    castShadow(p, r, 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 110, 44));
    p.drawRoundedRect(r, 1.2, 1.2);
    // The sunlit strip is one unit high, or a third of the hedge if that is less, so a hedge 1.5
    // deep still shows mostly its dark side.
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.3, r.width() - 1, std::min(1.0, r.height() / 3)),
               QColor(84, 150, 66));
    p.restore();
}

// The car is modelled nose to the right around the origin; the quarter turn for vertical points
// the nose down the picture.
void car(QPainter& p, const QPointF& c, const QColor& body, bool vertical) {
    p.save();
    p.translate(c);
    if (vertical)
        p.rotate(90);
    const QRectF b(-4.5, -2.3, 9, 4.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 80));
    // The shadow is drawn in the turned axes. After a 90 degree rotation the local shift (1, -1)
    // comes out as (1, 1) on the picture, the same as for a horizontal car.
    p.drawRoundedRect(b.translated(vertical ? 1 : 1, vertical ? -1 : 1), 1.5, 1.5);
    p.setBrush(tint(body, -30));
    p.drawRoundedRect(b, 1.6, 1.6);
    p.setBrush(body);
    p.drawRoundedRect(b.adjusted(0.3, 0.3, -0.5, -0.6), 1.4, 1.4);
    p.setBrush(QColor(40, 50, 65));
    p.drawRect(QRectF(1.2, -1.8, 1.4, 3.6));  // windscreen
    p.drawRect(QRectF(-3.4, -1.6, 0.9, 3.2)); // rear window
    p.setBrush(tint(body, 25));
    p.drawRect(QRectF(-2.5, -1.6, 3.7, 3.2)); // roof
    p.restore();
}

void bus(QPainter& p, const QPointF& c, const QColor& body, bool vertical, double length) {
    p.save();
    p.translate(c);
    if (vertical)
        p.rotate(90);
    const QRectF b(-length / 2, -3.3, length, 6.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 80));
    p.drawRect(b.translated(1.5, 1.5));
    p.setBrush(tint(body, -30));
    p.drawRoundedRect(b, 1.2, 1.2);
    p.setBrush(body);
    p.drawRoundedRect(b.adjusted(0.4, 0.4, -0.6, -0.8), 1, 1);
    p.setBrush(QColor(210, 210, 205));
    // Hatches repeat every 5 units and stop short of the windscreen: a bus 20 long gets them at
    // -7, -2 and 3, with the windscreen starting at 8.4.
    for (double x = b.left() + 3; x < b.right() - 4; x += 5)
        p.drawRect(QRectF(x, -1.2, 3, 2.4)); // roof hatches and vents
    p.setBrush(QColor(40, 50, 65));
    p.drawRect(QRectF(b.right() - 1.6, -2.8, 1.2, 5.6));
    p.restore();
}

void truck(QPainter& p, const QPointF& c, const QColor& cab, const QColor& load, bool vertical,
           double length) {
    p.save();
    p.translate(c);
    if (vertical)
        p.rotate(90);
    // Cargo, gap and cab add up to 0.98 * length + 0.6, which is exactly the length at 30 and 20.2
    // for a truck of 20.
    const QRectF cargo(-length / 2, -3.2, length * 0.72, 6.4);
    const QRectF cabin(cargo.right() + 0.6, -3, length * 0.26, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 10, 80));
    p.drawRect(QRectF(cargo.left(), -3.2, length, 6.4).translated(1.5, 1.5));
    p.setBrush(tint(load, -25));
    p.drawRect(cargo);
    p.setBrush(load);
    p.drawRect(cargo.adjusted(0.4, 0.4, -0.6, -0.8));
    p.setBrush(tint(cab, -30));
    p.drawRoundedRect(cabin, 1, 1);
    p.setBrush(cab);
    p.drawRoundedRect(cabin.adjusted(0.3, 0.3, -0.5, -0.6), 0.8, 0.8);
    p.setBrush(QColor(40, 50, 65));
    p.drawRect(QRectF(cabin.right() - 1.4, -2.4, 1, 4.8));
    p.restore();
}

// Takes eight draws from rng. Opacity falls from 190 through 154 and 118 to 82 while each puff is
// 18 % larger than the last, so size 10 starts with a radius of 5 and ends near 8.2.
void smoke(QPainter& p, Rng& rng, const QPointF& from, double size) {
    p.save();
    p.setPen(Qt::NoPen);
    QPointF q = from;
    double r = size * 0.5;
    // Puffs drift to the right with the wind and fade as they spread.
    for (int i = 0; i < 4; ++i) {
        const int alpha = 190 - i * 36;
        p.setBrush(QColor(200, 200, 204, alpha));
        p.drawEllipse(q, r, r * 0.85);
        p.setBrush(QColor(245, 245, 248, alpha));
        p.drawEllipse(q + QPointF(-r * 0.3, -r * 0.3), r * 0.5, r * 0.45);
        q += QPointF(size * rng.range(0.35, 0.55), -size * rng.range(0.25, 0.4));
        r *= 1.18;
    }
    p.restore();
}

// The base point is the middle of the foot, and the stack rises h from there. The generator is
// used only when smoking is set, so switching smoke on or off also changes later random details.
void chimney(QPainter& p, Rng& rng, const QPointF& base, double w, double h, bool smoking,
             const QColor& c) {
    const QRectF body(base.x() - w / 2, base.y() - h, w, h);
    castShadow(p, body, h);
    p.save();
    p.setPen(Qt::NoPen);
    p.fillRect(body, c);
    p.fillRect(QRectF(body.left(), body.top(), w * 0.35, h), tint(c, 15));
    p.fillRect(QRectF(body.right() - w * 0.3, body.top(), w * 0.3, h), tint(c, -20));
    // Painted warning bands near the top of tall stacks.
    if (h > 20) {
        p.fillRect(QRectF(body.left(), body.top() + 2, w, 1.5), QColor(235, 235, 235));
        p.fillRect(QRectF(body.left(), body.top() + 5, w, 1.5), QColor(200, 50, 40));
    }
    p.setBrush(QColor(40, 36, 34));
    p.drawEllipse(QPointF(base.x(), body.top()), w / 2, w / 4);
    p.restore();
    // Smoke goes last so that the first puff overlaps the dark mouth of the stack, and it scales
    // with the stack's width.
    if (smoking)
        smoke(p, rng, QPointF(base.x() + 1, body.top() - 2), w * 1.1);
}

void parkingLot(QPainter& p, const QRectF& r, double bay, bool vertical) {
    p.fillRect(r, QColor(104, 106, 110));
    p.save();
    p.setPen(QPen(QColor(225, 225, 220), 0.6));
    if (vertical) {
        // The small tolerance keeps the closing line when repeated addition lands just past the
        // far edge: 30 units with a bay of 6 give six lines for five spaces. The bay must be
        // positive, and the lines are 6 long whatever the depth of the area.
        for (double y = r.top(); y <= r.bottom() + 0.01; y += bay)
            p.drawLine(QPointF(r.left(), y), QPointF(r.left() + 6, y));
    } else {
        for (double x = r.left(); x <= r.right() + 0.01; x += bay)
            p.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() - 6));
    }
    p.restore();
}

// Registers each font at most once per process and remembers the family name under its file name.
// The cache has no lock, so calls belong on one thread, after the application object exists.
QString fontFamily(const QString& file) {
    static QHash<QString, QString> cache;
    auto it = cache.find(file);
    if (it != cache.end())
        return *it;
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/" + file);
    // A font that could not be loaded has the id -1 and yields an empty list. The fallback name is
    // cached as well, so the load is not tried again.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    const QString family = families.isEmpty() ? QString("DejaVu Sans") : families.first();
    cache.insert(file, family);
    return family;
}

// The baseline starts at (0, 0), so letters reach into negative y and the caller has to move the
// path into place. The size is cut to whole pixels, 12.7 to 12, and must be at least 1.
QPainterPath textPath(const QString& text, const QString& family, double px, bool bold) {
    QFont f(family);
    f.setPixelSize(static_cast<int>(px));
    f.setBold(bold);
    // Unhinted outlines keep their proportions when the path is scaled, so normal and double-size
    // pictures match.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    QPainterPath path;
    path.addText(0, 0, f, text);
    return path;
}

} // namespace pg
