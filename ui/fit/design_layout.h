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
    // Records the geometry, explicitly set font and icon size of every widget inside root (and
    // root's own font) as the design. Child windows (menus, other windows) are not part of it,
    // nor are the inner parts of widgets that lay out their own children (list views).
    void capture(QWidget* root);

    // Lays every recorded widget out at scale s.
    void apply(double s);
    double scale() const { return scale_; }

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
    static QFont scaledFont(const QFont& design, double s);

    QPointer<QWidget> root_;
    QFont rootFont_;
    std::vector<Entry> entries_; // parents before their children
    std::unordered_map<const QWidget*, size_t> index_;
    double scale_ = 1.0;
};

} // namespace valdorin::ui
