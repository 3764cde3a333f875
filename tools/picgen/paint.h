// Shared drawing vocabulary for all generated pictures. Every lot uses the same
// oblique view (roofs seen from above, front walls facing the viewer) and the
// same light from the upper left, so the helpers here own those decisions.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>

namespace pg {

// Small xorshift generator: the pictures must come out identical on every run,
// so all variation is derived from a seed chosen by the caller.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    explicit Rng(const QString& name);
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Uniform in [0, 1).
    double uni() { return (next() >> 8) * (1.0 / 16777216.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uni(); }
    int pick(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(double p) { return uni() < p; }

private:
    std::uint32_t s_;
};

namespace pal {
inline const QColor grass{104, 160, 70};
inline const QColor grassDark{84, 138, 58};
inline const QColor grassLight{128, 182, 86};
inline const QColor asphalt{92, 94, 99};
inline const QColor kerb{206, 200, 186};
inline const QColor paving{190, 184, 170};
inline const QColor dirt{150, 118, 80};
inline const QColor sand{214, 196, 150};
inline const QColor water{62, 140, 204};
inline const QColor tile{178, 82, 58};
inline const QColor slate{92, 98, 112};
inline const QColor concrete{168, 166, 158};
inline const QColor plaster{232, 220, 192};
inline const QColor brick{166, 84, 62};
inline const QColor glass{70, 104, 140};
inline const QColor leaf{58, 128, 52};
inline const QColor leafDark{38, 96, 40};
inline const QColor trunk{110, 78, 48};
} // namespace pal

// Lighter for pct > 0, darker for pct < 0; keeps alpha.
QColor tint(const QColor& c, int pct);

// Scatter single-pixel specks around a base colour to break up flat fills.
void speckle(QPainter& p, Rng& rng, const QRectF& r, const QColor& base, int spread,
             double density);

// Street border shared by every lot so neighbouring lots join into streets.
constexpr double kStreet = 4.0; // asphalt width at each edge
constexpr double kInner = 5.0;  // first pixel inside the kerb
constexpr double kInnerSize = 90.0;
void lotBase(QPainter& p, Rng& rng, const QColor& groundColour = pal::grass);

// Shadows fall to the lower right of whatever rises above the ground.
void castShadow(QPainter& p, const QRectF& visual, double height);
void ellipseShadow(QPainter& p, const QPointF& c, double rx, double ry);

enum class Roof { Flat, GableH, GableV, Hip };

struct Block {
    QRectF roof;  // roof as seen from above
    double wallH; // visible height of the front wall below it
    QColor roofColour;
    QColor wallColour;
    Roof kind = Roof::Flat;
    QRectF wall() const { return {roof.left(), roof.bottom(), roof.width(), wallH}; }
    QRectF visual() const { return {roof.left(), roof.top(), roof.width(), roof.height() + wallH}; }
};
void drawBlock(QPainter& p, const Block& b);

// Grid of windows spread evenly across a wall band.
void windows(QPainter& p, const QRectF& band, int cols, int rows, double w, double h,
             const QColor& glass = pal::glass, const QColor& frame = QColor(245, 242, 235));
void door(QPainter& p, const QRectF& r, const QColor& c);
// Roof clutter that tells flat roofs apart: ventilation boxes.
void roofBox(QPainter& p, const QRectF& r, const QColor& c = QColor(190, 190, 186));

void tree(QPainter& p, Rng& rng, const QPointF& c, double r, const QColor& leaf = pal::leaf);
void conifer(QPainter& p, const QPointF& c, double r);
void bush(QPainter& p, Rng& rng, const QPointF& c, double r, const QColor& leaf = pal::leaf);
void flowers(QPainter& p, Rng& rng, const QRectF& bed, int count);
void hedge(QPainter& p, const QRectF& r);

// Vehicles seen from above; `vertical` turns them to face up/down.
void car(QPainter& p, const QPointF& c, const QColor& body, bool vertical = false);
void bus(QPainter& p, const QPointF& c, const QColor& body, bool vertical = false,
         double length = 22);
void truck(QPainter& p, const QPointF& c, const QColor& cab, const QColor& load,
           bool vertical = false, double length = 18);

void smoke(QPainter& p, Rng& rng, const QPointF& from, double size);
void chimney(QPainter& p, Rng& rng, const QPointF& base, double w, double h, bool smoking,
             const QColor& c = pal::brick);
void parkingLot(QPainter& p, const QRectF& r, double bay, bool vertical);

// Text as filled outlines, so glyphs do not depend on font hinting settings.
QPainterPath textPath(const QString& text, const QString& family, double px, bool bold);
QString fontFamily(const QString& file);

} // namespace pg
