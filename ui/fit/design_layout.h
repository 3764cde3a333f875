#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <unordered_map>
#include <vector>

namespace valdorin::ui {

// Lays a window's controls out from their designed rectangles times one scale factor, and
// scales their fonts and icons alike. The design is what the window's own code set up: capture()
// records it once, and apply(1) gives it back exactly.
class DesignLayout {
public:
    // No text is drawn smaller than this many pixels, whatever the scale: where the scaled design
    // is too small for it, its text boxes get the room instead (see apply).
    static constexpr int kMinTextPixels = 10;
    // The font of a design at scale s, never below kMinTextPixels (nor above its design size
    // when the design is smaller than that).
    static QFont scaledFont(const QFont& design, double s);
    // The height a line of text needs in the font, with the accents over capitals (Š, Ů), which
    // small sizes of some fonts draw above their ascent: a line centred in it shows them whole.
    static int textLineHeight(const QFontMetrics& fm);
    // The height a text label or button needs to show a line of its text whole, accents
    // included; 0 for widgets that show no text.
    static int lineHeightOf(const QWidget* widget);

    // Records the geometry, explicitly set font and icon size of every widget inside root (and
    // root's own font) as the design. Child windows (menus, other windows) are not part of it,
    // nor are the inner parts of widgets that lay out their own children (list views).
    void capture(QWidget* root);

    // Lays every recorded widget out at scale s. A text label or button lower than its font's
    // line height grows to it about its designed middle, inside its parent.
    void apply(double s);
    double scale() const { return scale_; }
    // The font a recorded widget (or the root) takes at scale s: its own design font, or the
    // one it inherits, scaled.
    QFont fontAt(const QWidget* widget, double s) const;

    // A rectangle of the design at the current scale. Edges are rounded, not sizes, so that
    // neighbours that touch in the design touch, and do not overlap, at every scale.
    QRect toScaled(const QRect& design) const;
    int toScaled(int design) const;

    // A widget's designed rectangle (in its parent), and changing it: the widget moves at once.
    QRect designGeometry(const QWidget* widget) const;
    void setDesignGeometry(QWidget* widget, const QRect& design);
    // From now on the widget takes the size it asks for (a label sized to its text); only its
    // place follows the scale.
    void keepNaturalSize(QWidget* widget);
    // The root's controls designed at or below designTop are placed offset by the given pixels
    // from their scaled place (a band of the design moved down under a taller tool bar, or to
    // the middle of a wider window); takes effect with the next apply. toScaled leaves the shift
    // out: it maps a rectangle inside its own parent.
    void setShiftBelow(int designTop, QPoint offset);

private:
    struct Entry {
        QPointer<QWidget> widget;
        QRect design;
        bool naturalSize = false;
        bool ownFont = false;
        QFont font;
        QSize iconSize; // empty when the widget shows no icon
    };
    void place(const Entry& e) const;

    QPointer<QWidget> root_;
    QFont rootFont_;
    std::vector<Entry> entries_; // parents before their children
    std::unordered_map<const QWidget*, size_t> index_;
    double scale_ = 1.0;
    int shiftTop_ = 0;
    QPoint shift_;
};

} // namespace valdorin::ui
