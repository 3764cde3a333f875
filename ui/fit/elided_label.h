#pragma once

#include "painted_line.h"

#include <QLabel>

class QFontMetrics;
class QPainter;

namespace valdorin::ui {

// The text as it fits width pixels: its runs of spaces (which line parts up in the design)
// closed up, down to two spaces each, the longest first; then, if it still does not fit, cut
// with an ellipsis at the right.
QString squeezeToWidth(const QFontMetrics& fm, const QString& text, int width);

// A one-line label that, when its text is wider than its room, shows it squeezed to fit (see
// squeezeToWidth) and offers the whole text as its hint. A text that fits is drawn exactly as a
// plain label draws it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    // True when the text, as last painted or measured, did not fit.
    bool elided() const;
    // As setText, but a text that changes with every tick repaints only from where it starts to
    // look different, when the last paint tells where that is.
    void showText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
    // Whether this paint draws the text itself, as QLabel would, measuring it on the way: a
    // text of one plain line that the style draws in its palette's colour.
    bool drawsPlainLine() const { return drawsPlainLine(text()); }
    bool drawsPlainLine(const QString& shown) const;
    void remember(int room, bool elided) const;
    void paintSqueezed(QPainter& p, const QRect& room);

    // The last measurement: the panels of the status bar repaint with every tick, mostly with a
    // text that has not changed.
    mutable QString measuredText_;
    mutable int measuredRoom_ = -1;
    mutable bool elided_ = false;
    PaintedLine painted_; // the text as last painted, when painted here on one line
};

} // namespace valdorin::ui
