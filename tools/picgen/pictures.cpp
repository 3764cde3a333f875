/*
 * Paints the game's picture assets with QPainter and returns them as QImage values: the title
 * scene, a street strip, a grass strip, toolbar and menu icons, an SVG rendering and a contact
 * sheet of the lots. The functions that take a scale allocate a canvas that many times larger and
 * then scale the painter, so their coordinates stay in design units at any size. Small helpers add
 * one object to the caller's painter, and some of them leave their pen and brush behind, so code
 * after a helper sets its own. Random variation comes from a generator seeded by a fixed name and
 * passed by reference, so an added or removed draw shifts whatever follows it in that picture.
 * Painting order is depth order: later shapes cover earlier ones.
 */
#include "pictures.h"

#include "lots.h"
#include "paint.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace pg {
namespace {

// A new QImage holds uninitialised pixels, so the fill is needed even where the caller paints over
// the whole area. With the default fill, unpainted parts stay transparent, which the icons depend
// on.
QImage blank(int w, int h, const QColor& fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// A painter that draws in design pixels on a picture scale times as large.
void designUnits(QPainter& p, int scale) {
    // Call this before the first drawing call. Pen widths grow with the transform too, so a 1 unit
    // outline covers 3 pixels at scale 3.
    if (scale != 1)
        p.scale(scale, scale);
}

// Size is the unit for all puff offsets and radii, so a cloud keeps its proportions. The same list
// of puffs is painted in three full passes; finishing one puff at a time would let the grey
// underside of one cover the highlight of its neighbour.
void cloud(QPainter& p, Rng& rng, const QPointF& c, double size) {
    p.save();
    p.setPen(Qt::NoPen);
    struct Puff {
        double dx, dy, r;
    };
    std::vector<Puff> puffs;
    // A braced list is evaluated left to right, so a puff takes its numbers in the order dx, dy,
    // r. Nine puffs use 27 numbers per cloud; changing that count reshapes the clouds drawn
    // afterwards with the same generator.
    for (int i = 0; i < 9; ++i)
        puffs.push_back({rng.range(-1.1, 1.1) * size, rng.range(-0.35, 0.25) * size,
                         rng.range(0.35, 0.6) * size});
    // A fixed large puff fills the middle however the random ones fall. Being last in the list, it
    // lies on top within each pass.
    puffs.push_back({0, -0.2 * size, 0.7 * size});
    // Shaded underside first, then bright tops, then highlights toward the sun.
    for (const Puff& f : puffs) {
        // This ellipse reaches 0.98 r below the puff's centre, while the bright one of the next
        // pass reaches 0.67 r. For r = 40 that leaves a shaded rim of about 12 units at the
        // bottom.
        p.setBrush(QColor(196, 208, 226));
        p.drawEllipse(c + QPointF(f.dx, f.dy + f.r * 0.18), f.r, f.r * 0.8);
    }
    for (const Puff& f : puffs) {
        p.setBrush(QColor(246, 248, 252));
        p.drawEllipse(c + QPointF(f.dx - f.r * 0.05, f.dy - f.r * 0.05), f.r * 0.9, f.r * 0.72);
    }
    for (const Puff& f : puffs) {
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(c + QPointF(f.dx - f.r * 0.25, f.dy - f.r * 0.25), f.r * 0.45, f.r * 0.35);
    }
    p.restore();
}

// ---------------------------------------------------------------- side views

void sideTree(QPainter& p, Rng& rng, double x, double ground, double h) {
    // The saved state gives the caller its pen and brush back. Ground is the y of the tree's foot,
    // and since y grows downwards, heights are subtracted from it.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(pal::trunk);
    p.drawRect(QRectF(x - h * 0.06, ground - h * 0.45, h * 0.12, h * 0.45));
    const double r = h * 0.32;
    // The crown centre sits one radius below the full height. For h = 20, r is 6.4 and the crown
    // spans about 6.6 to 20.6 above the ground, so it overlaps the trunk, which ends at 9.
    const QPointF c(x, ground - h + r);
    p.setBrush(pal::leafDark);
    p.drawEllipse(c, r, r * 1.1);
    // The lobes get lighter by 6 percent a step, from 0 to 18, and their offsets lean to the upper
    // left, where the light comes from.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(tint(pal::leaf, i * 6));
        p.drawEllipse(c + QPointF(rng.range(-0.4, 0.2) * r, rng.range(-0.5, 0.2) * r), r * 0.55,
                      r * 0.55);
    }
    p.restore();
}

// Works with fillRect throughout, so it neither depends on nor changes the painter's pen and
// brush. The dark strip on the right edge is the side turned away from the light.
void sideBlock(QPainter& p, double x, double ground, double w, double h, const QColor& wall,
               const QColor& balcony) {
    const QRectF r(x, ground - h, w, h);
    p.fillRect(r, wall);
    p.fillRect(QRectF(r.right() - 2, r.top(), 2, h), tint(wall, -15));
    p.fillRect(QRectF(r.left() - 1, r.top() - 1.5, w + 2, 1.5), tint(wall, -35));
    // Rows stop more than 5 above the ground to leave room for the door, which is 4 high. With h =
    // 28 the rows start 25, 20, 15 and 10 above the ground, and the lowest windows end at 7.4.
    for (double y = r.top() + 3; y < r.bottom() - 5; y += 5) {
        for (double xx = r.left() + 2; xx < r.right() - 3; xx += 4.5) {
            p.fillRect(QRectF(xx, y, 2.4, 2.6), pal::glass);
            p.fillRect(QRectF(xx, y, 1.1, 1.1), tint(pal::glass, 40));
        }
        // One balcony per floor, directly under the window row. It spans 6 to 10 from the left
        // edge, below the second window, which starts at 6.5.
        p.fillRect(QRectF(r.left() + 6, y + 2.6, 4, 1.4), balcony);
    }
    p.fillRect(QRectF(r.center().x() - 2, ground - 4, 4, 4), QColor(80, 60, 40));
}

// Here h is the wall height alone; the gable adds another 0.6 h, so a house with h = 10 stands 16
// tall. The eaves stick out 2 units on both sides, which the caller has to allow for when spacing
// houses.
void sideHouse(QPainter& p, double x, double ground, double w, double h, const QColor& wall,
               const QColor& roof) {
    const QRectF r(x, ground - h, w, h);
    p.fillRect(r, wall);
    QPolygonF gable;
    gable << QPointF(x - 2, r.top()) << QPointF(x + w * 0.5, r.top() - h * 0.6)
          << QPointF(x + w + 2, r.top());
    p.setPen(Qt::NoPen);
    p.setBrush(roof);
    p.drawPolygon(gable);
    // The half of the gable left of the ridge is repainted lighter, in keeping with light from the
    // upper left.
    p.setBrush(tint(roof, 20));
    p.drawPolygon(QPolygonF() << QPointF(x - 2, r.top()) << QPointF(x + w * 0.5, r.top() - h * 0.6)
                              << QPointF(x + w * 0.5, r.top()));
    // The chimney's foot lies 0.15 h above the wall top, inside the roof area, and its head at 0.5
    // h rises above the slope there. It must come after the roof to be seen in front of it.
    p.fillRect(QRectF(x + w * 0.7, r.top() - h * 0.5, 2, h * 0.35), pal::brick);
    p.fillRect(QRectF(x + 2, ground - h * 0.6, 3, 3), pal::glass);
    p.fillRect(QRectF(x + w - 5, ground - h * 0.6, 3, 3), pal::glass);
    p.fillRect(QRectF(x + w * 0.5 - 1.5, ground - 5, 3, 5), QColor(120, 70, 40));
}

// All sizes are fixed, and the drawing covers x - 1 to x + 28. The tower is painted over the right
// end of the nave and its roof. The thin clock pen stays set on return.
void sideChurch(QPainter& p, double x, double ground) {
    p.fillRect(QRectF(x, ground - 16, 26, 16), QColor(240, 232, 210));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 110));
    p.drawPolygon(QPolygonF() << QPointF(x - 1, ground - 16) << QPointF(x + 13, ground - 26)
                              << QPointF(x + 27, ground - 16));
    p.fillRect(QRectF(x + 19, ground - 36, 8, 36), QColor(246, 238, 216));
    p.setBrush(QColor(60, 130, 110));
    p.drawPolygon(QPolygonF() << QPointF(x + 18, ground - 36) << QPointF(x + 23, ground - 54)
                              << QPointF(x + 28, ground - 36));
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(60, 50, 40), 0.5));
    p.drawEllipse(QPointF(x + 23, ground - 31), 2, 2);
}

void sideChimney(QPainter& p, double x, double ground, double h) {
    p.fillRect(QRectF(x, ground - h, 4, h), pal::brick);
    p.fillRect(QRectF(x, ground - h + 2, 4, 1.2), QColor(240, 240, 240));
}

// ---------------------------------------------------------------- icon parts

void star(QPainter& p, const QPointF& c, double outer, double inner, int points, const QColor& fill,
          const QColor& edge) {
    // The polygon has twice as many vertices as the star has points, alternating between the outer
    // and inner radius.
    QPolygonF s;
    for (int i = 0; i < points * 2; ++i) {
        // The angle starts at -90 degrees, which is straight up because y grows downwards. With 5
        // points the step is 36 degrees, so vertex 0 is the outer tip on top and vertex 1 an inner
        // corner at -54 degrees.
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = (i % 2) ? inner : outer;
        s << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPolygon(s);
}

// Three layers make the folder look filled: back, paper, front. The front begins at y = 20.5 and
// hides the lower 8 of the sheet's 12 units. Coordinates ending in .5 put the 1 unit outlines on
// whole pixels at scale 1.
void folder(QPainter& p) {
    QLinearGradient g(0, 12, 0, 36);
    g.setColorAt(0, QColor(255, 214, 100));
    g.setColorAt(1, QColor(220, 160, 40));
    p.setPen(QPen(QColor(150, 100, 20), 1));
    p.setBrush(QColor(230, 170, 50));
    QPainterPath back;
    back.moveTo(3.5, 34.5);
    back.lineTo(3.5, 11.5);
    back.lineTo(13.5, 11.5);
    back.lineTo(16.5, 14.5);
    back.lineTo(34.5, 14.5);
    back.lineTo(34.5, 34.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 250, 245));
    p.setPen(QPen(QColor(170, 170, 170), 0.8));
    p.drawRect(QRectF(7.5, 16.5, 22, 12));
    p.setPen(QPen(QColor(150, 100, 20), 1));
    p.setBrush(g);
    QPolygonF front;
    front << QPointF(3.5, 34.5) << QPointF(7.5, 20.5) << QPointF(38.5, 20.5) << QPointF(34.5, 34.5);
    p.drawPolygon(front);
}

void arrow(QPainter& p, const QPointF& from, const QPointF& to, double width, const QColor& c) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // The two ends must differ, since the length is a divisor here. The unit vector u runs along
    // the arrow and n stands at right angles to it.
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    // The head's length follows from the shaft width. Width 5 gives a head 9.5 long reaching about
    // 7.1 to either side, against 2.5 for the shaft. An arrow shorter than its head would put the
    // neck behind its start.
    const double head = width * 1.9;
    const QPointF neck = to - u * head;
    QPolygonF a;
    // The seven points run up one side of the shaft, around the head by way of the tip, and back
    // down the other side.
    a << from + n * width / 2 << neck + n * width / 2 << neck + n * head * 0.75 << to
      << neck - n * head * 0.75 << neck - n * width / 2 << from - n * width / 2;
    // Mitred joins keep the tip and barbs pointed at this outline width.
    p.setPen(QPen(tint(c, -45), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The gradient runs across the arrow and is twice as wide as the shaft, so the shaft shows its
    // middle half and the head shows more of both ends.
    QLinearGradient g(from + n * width, from - n * width);
    g.setColorAt(0, tint(c, 35));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawPolygon(a);
}

// The darker ellipse 1.4 lower is the coin's rim. Stacks have to be drawn from the bottom up so
// that a coin covers the one below it.
void coin(QPainter& p, const QPointF& c, double r) {
    p.setPen(QPen(QColor(150, 100, 10), 0.8));
    p.setBrush(QColor(210, 160, 30));
    p.drawEllipse(c + QPointF(0, 1.4), r, r * 0.45);
    p.setBrush(QColor(250, 210, 70));
    p.drawEllipse(c, r, r * 0.45);
}

// Fits the outline of the text into the box, centred and with its proportions kept. The 60 pixel
// size is just a working size, because the smaller of the two ratios rescales it. The text needs a
// visible outline, as its width and height are divisors.
void glyph(QPainter& p, const QString& text, const QRectF& box, const QColor& fill,
           const QColor& edge, double edgeW) {
    QPainterPath t = textPath(text, fontFamily("DejaVuSans-Bold.ttf"), 60, true);
    const QRectF b = t.boundingRect();
    const double s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform m;
    // The last call added takes effect first: the glyph's centre moves to the origin, is scaled
    // there, and then moves to the centre of the box.
    m.translate(box.center().x(), box.center().y());
    m.scale(s, s);
    m.translate(-b.center().x(), -b.center().y());
    // A pen of width 0 would still draw a hairline in Qt, so no outline has to be requested
    // explicitly. The path is mapped before stroking, which keeps edgeW in the caller's units;
    // half of it falls outside the fitted shape.
    p.setPen(edgeW > 0 ? QPen(edge, edgeW, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                       : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(m.map(t));
}

// Rows of space-separated lot names, read left to right, top to bottom.
QStringList parseLayout(std::initializer_list<const char*> rows) {
    // Empty parts are skipped so that rows can be padded with extra spaces to line up their
    // columns.
    QStringList names;
    for (const char* row : rows)
        names << QString::fromLatin1(row).split(' ', Qt::SkipEmptyParts);
    return names;
}

} // namespace

// Returns cols times rows names in row order, repeating the 13 by 8 pattern when more is asked
// for. The table is parsed once, on the first call.
QStringList sampleSuburb(int cols, int rows) {
    // Houses toward the edges, flats and shops around a centre, industry on one
    // side, with empty lots left for the player.
    static const QStringList layout = parseLayout({
        "b10 b10 a11 a11 a11 b1  a27 a28 b2  a52 a53 a73 a72",
        "b10 b2  a11 a11 b1  a26 a41 b1  b3  a54 a51 a71 a72",
        "a11 a11 b1  a13 a12 a12 a31 a21 a22 b1  a25 a71 b0",
        "a11 b4  a12 a12 a12 a32 a21 a21 a23 b1  a64 b7  b1",
        "b1  a41 a12 a24 a33 b1  a61 a62 a62 a63 a65 b1  b9",
        "a11 a11 b5  a12 a45 a44 a43 b1  a11 a11 b1  b8  b1",
        "a11 a11 a11 b1  a42 b6  a11 a11 a11 b3  b1  b10 b10",
        "b10 b1  a11 a11 b1  b2  a11 b1  a11 b1  b10 b10 b10",
    });
    // Each table row must hold exactly 13 names, or the index slides into the wrong row. Row 9,
    // column 14 wraps to row 1, column 1, which is entry 14, "b2". A zero or negative size gives
    // an empty list.
    QStringList out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out << layout[(r % 8) * 13 + (c % 13)];
    return out;
}

// The scene is built from back to front: sky, hills, town, haze, clouds and finally the name. The
// scale also sets the resolution of the intermediate town image, so memory grows with its square.
QImage titleImage(int scale) {
    const int W = 1025, H = 577;
    QImage img = blank(W * scale, H * scale, Qt::white);
    QPainter p(&img);
    designUnits(p, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Rng rng(QStringLiteral("title"));

    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(84, 150, 220));
    sky.setColorAt(1, QColor(196, 226, 246));
    p.fillRect(QRectF(0, 0, W, 260), sky);

    // Distant wooded hills on the horizon.
    const double horizon = 236;
    // The second layer lies 8 units lower with its waves out of step, and covers the foot of the
    // paler one. Both shapes reach 20 below the horizon, where the town is painted over them, so
    // no gap opens between hills and town.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hills;
        hills.moveTo(0, horizon + 20);
        for (int x = 0; x <= W; x += 40)
            hills.lineTo(x, horizon - 14 + layer * 8 - 12 * std::sin(x * 0.008 + layer * 2.1) -
                                6 * std::sin(x * 0.021 + layer));
        hills.lineTo(W, horizon + 20);
        hills.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(layer == 0 ? QColor(120, 160, 150) : QColor(86, 136, 90));
        p.drawPath(hills);
    }

    // The suburb itself: the game's own lots, laid out and seen at an angle.
    const int cols = 13, rows = 8;
    // Drawn finer than the picture, since the view enlarges the near rows.
    const double townScale = 2.0 * scale;
    // At scale 1 this is 2600 by 1600 pixels, 200 for each lot's side, and about 16.6 MB at 4
    // bytes a pixel.
    QImage town = blank(static_cast<int>(cols * 100 * townScale),
                        static_cast<int>(rows * 100 * townScale), pal::grass);
    {
        // The surrounding braces end this painter before the town image is read, so all drawing on
        // it is finished by then.
        QPainter tp(&town);
        tp.setRenderHint(QPainter::Antialiasing);
        tp.scale(townScale, townScale);
        // Flats and shops in the middle, family houses toward the viewer, woods
        // along the sides and industry on the far edge of town.
        // Flats and shops in the middle, family houses and woods toward the viewer,
        // industry on the far edge of town.
        const QStringList names = parseLayout({
            "b10 b10 b10 a73 a72 a71 b1  a52 a53 b10 b10 b10 b10",
            "b10 b10 a11 a11 a26 a41 a27 a28 b2  a54 a51 b10 b10",
            "b10 a11 a11 a12 a12 a31 a21 a21 a12 a33 a11 a11 b10",
            "b10 a11 a12 a12 a24 a32 a62 a62 a12 a12 a12 a11 b10",
            "b10 b10 a11 a12 a12 a41 a42 a43 a12 a12 a11 a11 b10",
            "b10 b10 b10 b10 a11 a12 a41 a12 a11 a11 b10 b10 b10",
            "b10 b10 b10 b10 b10 a11 b2  a11 a11 b10 b10 b10 b10",
            "b10 b10 b10 b10 b10 b10 a11 a11 a11 b10 b10 b10 b10",
        });
        for (int i = 0; i < names.size(); ++i) {
            // Without the save and restore the offsets would add up, and state set while drawing
            // one lot would carry into the next. Lot 15 lands in column 2, row 1, at (200, 100).
            tp.save();
            tp.translate((i % cols) * 100, (i / cols) * 100);
            drawLot(tp, names[i]);
            tp.restore();
        }
    }
    // Source corners are in town pixels and target corners in design units. Both lists must go
    // round in the same order, starting at the top left, or the picture comes out twisted.
    QPolygonF src;
    src << QPointF(0, 0) << QPointF(town.width(), 0) << QPointF(town.width(), town.height())
        << QPointF(0, town.height());
    // The far edge is 1305 units wide and the near edge 3325, so a lot grows from about 100 to 256
    // units across. The near edge lies 90 below the picture and far beyond its sides, which keeps
    // the lower corners covered.
    QPolygonF dst;
    dst << QPointF(-140, horizon) << QPointF(W + 140, horizon) << QPointF(W + 1150, H + 90)
        << QPointF(-1150, H + 90);
    QTransform persp;
    QTransform::quadToQuad(src, dst, persp);
    p.save();
    // Passing true combines the perspective with the design scale already on the painter.
    // Replacing that scale would draw the town at the wrong size whenever scale is not 1.
    p.setTransform(persp, true);
    p.drawImage(QPointF(0, 0), town);
    p.restore();
    // Haze toward the horizon gives depth.
    QLinearGradient haze(0, horizon - 10, 0, horizon + 120);
    // The haze starts 10 units above the horizon, softening the seam between hills and town, and
    // its alpha falls from 200 to 0 over the 130 units that are filled.
    haze.setColorAt(0, QColor(200, 225, 240, 200));
    haze.setColorAt(1, QColor(200, 225, 240, 0));
    p.fillRect(QRectF(0, horizon - 10, W, 130), haze);

    // Clouds frame the picture along the top and in the lower corners.
    const QPointF clouds[] = {{40, 30},   {180, 10},  {340, 24},  {520, 6},    {700, 20},
                              {860, 8},   {1000, 34}, {-10, 120}, {1040, 130}, {-20, 560},
                              {110, 590}, {930, 590}, {1050, 540}};
    // Entry i belongs to clouds[i]. Both arrays hold 13 entries, and the loop count has to change
    // with them. A new cloud in the middle also alters the shapes of those after it.
    const double sizes[] = {70, 60, 56, 64, 58, 66, 72, 60, 60, 90, 70, 74, 90};
    for (int i = 0; i < 13; ++i)
        cloud(p, rng, clouds[i], sizes[i]);

    // The name in big extruded letters.
    QPainterPath name = textPath("Valdorin", fontFamily("DejaVuSerif-Bold.ttf"), 150, true);
    const QRectF nb = name.boundingRect();
    name.translate(W / 2.0 - nb.center().x(), 150 - nb.center().y());
    p.setPen(Qt::NoPen);
    // The soft shadow is offset by (16, 18), further than the deepest slice of the extrusion at
    // (11.2, 14), so part of it stays visible.
    p.setBrush(QColor(20, 30, 50, 90));
    p.drawPath(name.translated(16, 18));
    // Slices go from the deepest to the nearest, so that nearer ones cover those behind. Red runs
    // from 142 at d = 14 down to 103 at d = 1, which darkens the side toward the face of the
    // letters.
    for (int d = 14; d >= 1; --d) {
        const int shade = 60 + d * 3;
        p.setBrush(QColor(shade + 40, shade - 10, 20));
        p.drawPath(name.translated(d * 0.8, d));
    }
    // The bounds in nb were measured before the name was moved, so its vertical shift is added to
    // both ends of the gradient.
    QLinearGradient face(0, nb.top() + 150 - nb.center().y(), 0,
                         nb.bottom() + 150 - nb.center().y());
    face.setColorAt(0, QColor(255, 244, 150));
    face.setColorAt(0.45, QColor(250, 196, 50));
    face.setColorAt(1, QColor(224, 120, 20));
    p.setPen(QPen(QColor(120, 50, 10), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(face);
    p.drawPath(name);
    // Glint along the upper edge of every letter.
    p.save();
    // The clip cuts the shifted stroke off at the letter shapes, and the restore below removes it
    // again.
    p.setClipPath(name);
    p.setPen(QPen(QColor(255, 255, 230, 200), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(name.translated(-2, -2.5));
    p.restore();
    // Painting is ended by hand because the local painter would otherwise still be active on the
    // image when the return value is made.
    p.end();
    return img;
}

QImage townImage(int scale) {
    const int W = 1300, H = 60;
    QImage img = blank(W * scale, H * scale);
    QPainter p(&img);
    designUnits(p, scale);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(QStringLiteral("town"));
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(140, 190, 236));
    sky.setColorAt(1, QColor(214, 234, 248));
    p.fillRect(QRectF(0, 0, W, H), sky);
    // Base line of the street. The far blocks are 40 tall but show just 18 to 34, so they run 6 to
    // 22 below this line, where the pavement and road painted later hide them.
    const double ground = 50;
    // Far layer of pale blocks, then the street front.
    for (double x = 0; x < W; x += rng.range(30, 60))
        p.fillRect(QRectF(x, ground - rng.range(18, 34), rng.range(20, 34), 40),
                   QColor(170, 190, 206));
    // Items are placed from left to right, and each case must advance x, or the loop would not
    // end. The last item may run past the right edge, where the image cuts it off.
    double x = 2;
    int n = 0;
    while (x < W) {
        // The tenth item is the church and the eighteenth the factory; pick(4) cannot return their
        // kinds, so both appear once. They are sure to fit: an item takes at most 60 units, so the
        // eighteenth starts at 1022 or earlier. Houses own two of the four random kinds and come
        // up about twice as often as flats or trees.
        const int kind = (n == 9) ? 4 : (n == 17 ? 5 : rng.pick(4));
        ++n;
        switch (kind) {
        case 0: {
            // The width is kept in a variable because the advance of x needs it as well.
            const double w = rng.range(34, 52);
            const QColor balc[] = {QColor(220, 140, 60), QColor(90, 150, 190), QColor(200, 80, 70)};
            sideBlock(p, x, ground, w, rng.range(28, 44), QColor(226, 222, 212), balc[rng.pick(3)]);
            x += w + rng.range(3, 8);
            break;
        }
        case 1:
        case 2: {
            const double w = rng.range(16, 22);
            const QColor walls[] = {pal::plaster, QColor(240, 236, 226), QColor(236, 214, 170)};
            const QColor roofs[] = {pal::tile, pal::slate, QColor(150, 70, 50)};
            // The house starts at x + 2 so that its eaves begin at x. They end at x + w + 4, and
            // the advance of w + 6 leaves a gap of 2.
            sideHouse(p, x + 2, ground, w, rng.range(10, 13), walls[rng.pick(3)],
                      roofs[rng.pick(3)]);
            x += w + 6;
            break;
        }
        case 3:
            sideTree(p, rng, x + 6, ground, rng.range(14, 22));
            if (rng.chance(0.5))
                sideTree(p, rng, x + 13, ground, rng.range(12, 18));
            x += rng.range(14, 20);
            break;
        case 4:
            sideChurch(p, x, ground);
            x += 34;
            break;
        default:
            p.fillRect(QRectF(x, ground - 20, 40, 20), QColor(170, 96, 72));
            sideChimney(p, x + 30, ground, 40);
            x += 46;
            break;
        }
    }
    // Pavement and road with lane markings.
    p.fillRect(QRectF(0, ground, W, 2), pal::kerb);
    // The road fills the 8 units left under the 2 unit pavement and covers the lower ends of the
    // far blocks.
    p.fillRect(QRectF(0, ground + 2, W, H - ground - 2), pal::asphalt);
    for (double dx = 8; dx < W; dx += 24)
        p.fillRect(QRectF(dx, ground + 5.5, 12, 1), QColor(230, 226, 210));
    const QColor cars[] = {QColor(200, 40, 40), QColor(40, 80, 160), QColor(230, 200, 50)};
    for (int i = 0; i < 6; ++i) {
        // Cars start 210 apart with up to 60 of random shift, so two neighbours keep at least 138
        // units between them. The last one ends by 1212, inside the strip.
        const double cx = 90 + i * 210 + rng.range(0, 60);
        const QColor c = cars[i % 3];
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(cx, ground + 2.5, 12, 3.5), 1, 1);
        p.drawRoundedRect(QRectF(cx + 2.5, ground + 0.5, 6.5, 3), 1, 1);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(cx + 3, ground + 6.2), 1.3, 1.3);
        p.drawEllipse(QPointF(cx + 9.5, ground + 6.2), 1.3, 1.3);
    }
    p.end();
    return img;
}

// The gradient covers the solid fill, then specks, blades and flowers go on top. They share one
// generator, so the numbers used by the specks determine where blades and flowers fall.
QImage grassImage(int scale) {
    const int W = 1300, H = 21;
    QImage img = blank(W * scale, H * scale, pal::grassDark);
    QPainter p(&img);
    designUnits(p, scale);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(QStringLiteral("grass"));
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, pal::grassLight);
    g.setColorAt(1, tint(pal::grassDark, -15));
    p.fillRect(QRectF(0, 0, W, H), g);
    speckle(p, rng, QRectF(0, 0, W, H), pal::grass, 18, 0.25);
    // Blades of grass of varied length and lean, a few flowers among them.
    for (int i = 0; i < 2600; ++i) {
        const double x = rng.range(0, W);
        // Roots may lie up to 2 units below the strip, so the bottom edge is crossed by blades
        // instead of ending in a bare line.
        const double base = rng.range(6, H + 2);
        const double len = rng.range(3, 7);
        p.setPen(QPen(tint(pal::grass, static_cast<int>(rng.range(-30, 25))), 0.8));
        p.drawLine(QPointF(x, base), QPointF(x + rng.range(-1.5, 1.5), base - len));
    }
    p.setPen(Qt::NoPen);
    const QColor fl[] = {QColor(250, 250, 250), QColor(250, 220, 60), QColor(230, 80, 90)};
    for (int i = 0; i < 70; ++i) {
        p.setBrush(fl[rng.pick(3)]);
        // Heights from 3 to 18 with a radius of 1.1 keep the flowers clear of the upper and lower
        // edges.
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(3, H - 3)), 1.1, 1.1);
    }
    p.end();
    return img;
}

// Icons are drawn on a transparent square of 40 units. An index outside 0 to 6 returns that square
// empty.
QImage toolbarImage(int index, int scale) {
    QImage img = blank(40 * scale, 40 * scale);
    QPainter p(&img);
    designUnits(p, scale);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0: { // new game: a fresh sheet with a bright star
        QPainterPath sheet;
        sheet.moveTo(7.5, 4.5);
        sheet.lineTo(25.5, 4.5);
        sheet.lineTo(32.5, 11.5);
        sheet.lineTo(32.5, 36.5);
        sheet.lineTo(7.5, 36.5);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(110, 110, 120), 1));
        p.setBrush(QColor(252, 252, 250));
        p.drawPath(sheet);
        // The small triangle is the folded corner and fits the slanted cut in the sheet's outline.
        p.setBrush(QColor(220, 220, 225));
        p.drawPolygon(QPolygonF() << QPointF(25.5, 4.5) << QPointF(25.5, 11.5)
                                  << QPointF(32.5, 11.5));
        p.setPen(QPen(QColor(160, 170, 190), 1));
        // Five text lines from y = 16.5 to 32.5. The first two stop at x = 22 because the star,
        // drawn next, reaches down to about y = 20.
        for (double y = 16.5; y < 34; y += 4)
            p.drawLine(QPointF(11, y), QPointF(y < 24 ? 22 : 29, y));
        star(p, QPointF(28, 11), 11, 4.5, 5, QColor(255, 220, 40), QColor(200, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 220));
        p.drawEllipse(QPointF(26.5, 9.5), 2, 2);
        break;
    }
    case 1: // save: the arrow leaves the folder
        folder(p);
        arrow(p, QPointF(15, 26), QPointF(33, 3), 5, QColor(220, 40, 30));
        break;
    case 2: // load: the arrow goes into the folder
        folder(p);
        arrow(p, QPointF(34, 2), QPointF(18, 26), 5, QColor(40, 170, 50));
        break;
    case 3: { // statistics: income and spending beside a citizen
        p.setPen(QPen(QColor(30, 50, 90), 1));
        p.setBrush(QColor(70, 110, 190));
        p.drawRoundedRect(QRectF(3.5, 20.5, 13, 17), 5, 5);
        p.setBrush(QColor(240, 200, 160));
        p.drawEllipse(QPointF(10, 13), 5, 5.5);
        p.setBrush(QColor(110, 70, 40));
        // Qt counts these angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. Its top meets the top of the head at y = 7.5, giving a cap of hair.
        p.drawChord(QRectF(5, 7.5, 10, 8), 0, 180 * 16);
        // The stack grows upwards, from y = 33 to 23.4, so each new coin covers part of the one
        // beneath.
        for (int i = 0; i < 4; ++i)
            coin(p, QPointF(28, 33 - i * 3.2), 7.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 40));
        // Two crossed bars form a green plus, and the single red bar further down is the minus.
        p.drawRect(QRectF(19, 7, 10, 3));
        p.drawRect(QRectF(22.5, 3.5, 3, 10));
        p.setBrush(QColor(210, 40, 30));
        p.drawRect(QRectF(29, 15, 9, 3));
        break;
    }
    case 4: { // pause
        // The gradient's centre lies up and left of the disc's centre at (20, 20), which makes the
        // flat circle look domed. Beyond radius 22 the last colour continues.
        QRadialGradient g(QPointF(15, 13), 22);
        g.setColorAt(0, QColor(110, 170, 240));
        g.setColorAt(1, QColor(30, 80, 170));
        p.setPen(QPen(QColor(20, 50, 110), 1));
        p.setBrush(g);
        p.drawEllipse(QPointF(20, 20), 17, 17);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12.5, 11, 5.5, 18), 1, 1);
        p.drawRoundedRect(QRectF(22, 11, 5.5, 18), 1, 1);
        break;
    }
    case 5: { // help
        QRadialGradient g(QPointF(15, 13), 22);
        g.setColorAt(0, QColor(255, 230, 110));
        g.setColorAt(1, QColor(230, 150, 20));
        p.setPen(QPen(QColor(150, 90, 10), 1));
        p.setBrush(g);
        p.drawEllipse(QPointF(20, 20), 17, 17);
        // The box is centred on (20, 20) like the disc, so the fitted glyph sits in its middle.
        glyph(p, "?", QRectF(11, 7, 18, 26), QColor(40, 60, 140), Qt::white, 1.5);
        break;
    }
    case 6: { // exit: an open door and an arrow stepping out
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(60, 50, 40));
        p.drawRect(QRectF(6.5, 4.5, 18, 32));
        // The leaf hangs on the left side of the frame. Its free edge is 10 units away instead of
        // the full 18 and sits lower, which makes it appear to swing toward the viewer.
        QPolygonF leaf;
        leaf << QPointF(6.5, 4.5) << QPointF(16.5, 8.5) << QPointF(16.5, 39.5)
             << QPointF(6.5, 36.5);
        p.setBrush(QColor(170, 110, 50));
        p.drawPolygon(leaf);
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(14.5, 22), 1.2, 1.2);
        arrow(p, QPointF(19, 20), QPointF(38, 20), 6, QColor(220, 40, 30));
        break;
    }
    default:
        break;
    }
    p.end();
    return img;
}

// Icons use a transparent square of 16 units, and an index outside 0 to 7 returns it empty. The
// pen is off from the start, so a case that wants an outline has to switch it on.
QImage menuImage(int index, int scale) {
    QImage img = blank(16 * scale, 16 * scale);
    QPainter p(&img);
    designUnits(p, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (index) {
    case 0: // housing
        p.setBrush(QColor(240, 226, 190));
        p.drawRect(QRectF(3, 8, 10, 7));
        p.setBrush(pal::tile);
        p.setPen(QPen(tint(pal::tile, -40), 0.8));
        p.drawPolygon(QPolygonF() << QPointF(1, 8.5) << QPointF(8, 2) << QPointF(15, 8.5));
        // Without this the door and windows would also get the roof's dark outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 70, 40));
        p.drawRect(QRectF(7, 10.5, 2.5, 4.5));
        p.setBrush(pal::glass);
        p.drawRect(QRectF(4, 10, 2, 2));
        p.drawRect(QRectF(10.5, 10, 2, 2));
        break;
    case 1: // offices
        p.setBrush(QColor(90, 130, 180));
        p.drawRect(QRectF(1.5, 3, 6, 12.5));
        p.setBrush(QColor(150, 170, 190));
        p.drawRect(QRectF(8.5, 6, 6, 9.5));
        p.setBrush(QColor(210, 230, 245));
        // Five rows, 2.3 apart, put the last windows at 13.2 to 14.4, inside the building, which
        // ends at 15.5. The four rows of the lower building finish at the same height.
        for (int r = 0; r < 5; ++r) {
            p.drawRect(QRectF(2.5, 4 + r * 2.3, 1.5, 1.2));
            p.drawRect(QRectF(5, 4 + r * 2.3, 1.5, 1.2));
        }
        for (int r = 0; r < 4; ++r) {
            p.drawRect(QRectF(9.5, 7 + r * 2.1, 1.5, 1.1));
            p.drawRect(QRectF(12, 7 + r * 2.1, 1.5, 1.1));
        }
        break;
    case 2: // shops and taxes
        p.setBrush(QColor(236, 232, 224));
        p.drawRect(QRectF(1, 7, 10, 8));
        for (int i = 0; i < 5; ++i) {
            // Red takes the even stripes, so the awning begins and ends in red. Five stripes of
            // 2.2 make 11 units, overhanging the 10 unit wall by half a unit on each side.
            p.setBrush(i % 2 ? Qt::white : QColor(220, 40, 40));
            p.drawRect(QRectF(0.5 + i * 2.2, 4.5, 2.2, 3));
        }
        p.setBrush(QColor(120, 170, 200));
        p.drawRect(QRectF(2.5, 9, 3, 6));
        // An edge width of 0 makes glyph drop the outline, so the white passed here does not show.
        glyph(p, "%", QRectF(8.2, 5.5, 7.8, 10.5), QColor(200, 20, 30), Qt::white, 0);
        break;
    case 3: // parks and sport
        p.setBrush(pal::trunk);
        p.drawRect(QRectF(3.3, 8, 1.6, 6));
        p.setBrush(pal::leaf);
        p.drawEllipse(QPointF(4, 6), 3.6, 4.4);
        p.setBrush(QColor(100, 180, 80));
        p.drawEllipse(QPointF(3, 5), 1.6, 1.6);
        p.setBrush(QColor(170, 170, 170));
        // Three ellipses share the centre (11.5, 11.75) and shrink from stands to track to field,
        // so they must be drawn from the outside in.
        p.drawEllipse(QRectF(7, 8, 9, 7.5));
        p.setBrush(QColor(210, 50, 50));
        p.drawEllipse(QRectF(7.8, 8.8, 7.4, 5.9));
        p.setBrush(QColor(80, 170, 70));
        p.drawEllipse(QRectF(9.3, 10, 4.4, 3.5));
        break;
    case 4: { // water, gas, fire
        QPainterPath drop;
        drop.moveTo(4, 1);
        drop.cubicTo(4.5, 4, 7.5, 6, 7.5, 8.5);
        drop.cubicTo(7.5, 11, 0.5, 11, 0.5, 8.5);
        drop.cubicTo(0.5, 6, 3.5, 4, 4, 1);
        p.setBrush(QColor(50, 130, 220));
        p.drawPath(drop);
        p.setBrush(QColor(180, 220, 255));
        p.drawEllipse(QPointF(2.8, 8), 0.8, 1.1);
        p.setBrush(QColor(240, 200, 40));
        p.drawRoundedRect(QRectF(5.5, 9.5, 4.5, 6.5), 1.8, 1.8);
        p.setBrush(QColor(90, 90, 90));
        p.drawRect(QRectF(7, 8.2, 1.6, 1.5));
        QPainterPath flame;
        // Four curves lead from the tip around the base, up to a second, smaller tip at (11, 5),
        // and back to the start, which closes the outline.
        flame.moveTo(13, 1.5);
        flame.cubicTo(17, 6, 16, 10, 13, 11);
        flame.cubicTo(10, 10, 9.5, 7, 11, 5);
        flame.cubicTo(11.5, 7, 12, 7, 12.5, 6.5);
        flame.cubicTo(12, 4.5, 12.5, 3, 13, 1.5);
        p.setBrush(QColor(230, 60, 20));
        p.drawPath(flame);
        p.setBrush(QColor(255, 200, 40));
        p.drawEllipse(QPointF(13, 9), 1.4, 1.8);
        break;
    }
    case 5: // transport and emergency vehicles
        // The bus fills the upper half and the fire engine the lower. Wheels come after the bodies
        // because they overlap their lower edges.
        p.setBrush(QColor(230, 190, 40));
        p.drawRoundedRect(QRectF(0.5, 1.5, 15, 5.5), 1.2, 1.2);
        p.setBrush(QColor(60, 90, 130));
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(1.5 + i * 3.3, 2.5, 2.5, 2));
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(3.5, 7), 1.2, 1.2);
        p.drawEllipse(QPointF(12.5, 7), 1.2, 1.2);
        p.setBrush(QColor(210, 30, 30));
        p.drawRect(QRectF(0.5, 10, 11, 4));
        p.drawRoundedRect(QRectF(11, 9, 4.5, 5), 1, 1);
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(1, 8.8, 9, 1));
        p.setBrush(QColor(60, 90, 130));
        p.drawRect(QRectF(12.5, 10, 2, 1.8));
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(3.5, 14.3), 1.2, 1.2);
        p.drawEllipse(QPointF(12.5, 14.3), 1.2, 1.2);
        break;
    case 6: // industry
        p.setBrush(QColor(170, 96, 72));
        // The two notches in the upper edge form a saw-tooth roof. The smoke puffs further down
        // shrink as they drift left, from 2 to 1.5 across the radius.
        p.drawPolygon(QPolygonF() << QPointF(0.5, 15.5) << QPointF(0.5, 9) << QPointF(4, 11)
                                  << QPointF(4, 9) << QPointF(7.5, 11) << QPointF(7.5, 15.5));
        p.drawRect(QRectF(7.5, 11, 4, 4.5));
        p.setBrush(QColor(140, 70, 50));
        p.drawRect(QRectF(11.5, 4.5, 3, 11));
        p.setBrush(QColor(110, 110, 118, 230));
        p.drawEllipse(QPointF(13, 3), 2, 1.8);
        p.drawEllipse(QPointF(10.5, 1.8), 1.8, 1.5);
        p.drawEllipse(QPointF(8, 1.5), 1.5, 1.2);
        break;
    case 7: // disasters
        // A second star with fewer points lies inside the first, so their tips do not line up. Its
        // outline has the fill colour and merely makes it slightly larger.
        star(p, QPointF(8, 8), 7.8, 3.5, 9, QColor(240, 80, 20), QColor(170, 30, 10));
        star(p, QPointF(8, 8), 4.5, 2.2, 7, QColor(255, 220, 40), QColor(255, 220, 40));
        break;
    default:
        break;
    }
    p.end();
    return img;
}

// Size is in final pixels, with no design scale involved. The drawing is stretched to the square,
// and a resource that cannot be loaded leaves the image transparent.
QImage renderSvg(const QString& resource, int size) {
    QImage img = blank(size, size);
    QSvgRenderer svg(resource);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(0, 0, size, size));
    p.end();
    return img;
}

QImage contactSheet() {
    const QStringList names = lotNames();
    const int cols = 7;
    const int cell = 200, labelH = 24, gap = 16, margin = 20;
    // Integer division rounded up, so a partly filled last row still gets its space: 50 names in 7
    // columns need 8 rows.
    const int rowsLots = (static_cast<int>(names.size()) + cols - 1) / cols;
    const int gridW = 1300, gridH = 800;
    // The seven columns take 7 * 216 - 16 = 1496 units, more than the 1300 of the suburb, so the
    // sheet is 1536 wide with its margins.
    const int W = margin * 2 + std::max(cols * (cell + gap) - gap, gridW);
    const int lotsH = rowsLots * (cell + labelH + gap);
    // The two amounts of 40 hold the headings. This sum has to follow the positions computed
    // below; as it stands, 40 pixels remain free under the suburb.
    const int H = margin * 3 + 40 + lotsH + 40 + gridH;
    QImage img = blank(W, H, QColor(236, 234, 228));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QString family = fontFamily("DejaVuSans.ttf");
    const QString bold = fontFamily("DejaVuSans-Bold.ttf");
    // Font families are looked up once outside and captured by reference, as is the painter. The
    // pen is turned off so that the letter outlines are filled and not stroked.
    auto label = [&](const QString& text, double x, double y, double px, bool b) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 46));
        p.drawPath(textPath(text, b ? bold : family, px, b).translated(x, y));
    };
    label("Valdorin: lot pictures (assets/budovy, shown at 2x)", margin, margin + 24, 22, true);
    const int top = margin + 40;
    for (int i = 0; i < names.size(); ++i) {
        // Picture 9 falls in column 2, row 1: x = 20 + 2 * 216 = 452 and y = 60 + 240 = 300.
        const int cx = margin + (i % cols) * (cell + gap);
        const int cy = top + (i / cols) * (cell + labelH + gap);
        // Nearest-neighbour enlargement shows the real pixels of each file.
        const QImage lot = lotImage(names[i]).scaled(cell, cell);
        p.drawImage(cx, cy, lot);
        label(names[i] + ".bmp", cx + 2, cy + cell + 18, 16, false);
    }
    // The suburb starts 40 below the lot grid, which makes room for the heading drawn just above
    // it.
    const int gy = top + lotsH + 40;
    label("Sample suburb, 13 x 8 lots at actual size", margin, gy - 12, 22, true);
    // The 13 passed here must match the 13 used below to turn an index into a column and row. At
    // 100 pixels a lot, 13 by 8 fills exactly the 1300 by 800 reserved above.
    const QStringList town = sampleSuburb(13, 8);
    for (int i = 0; i < town.size(); ++i)
        p.drawImage(margin + (i % 13) * 100, gy + (i / 13) * 100, lotImage(town[i]));
    p.end();
    return img;
}

} // namespace pg
