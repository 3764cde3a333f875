#pragma once

#include <QFont>
#include <QLabel>
#include <QRawFont>

class QFontMetrics;
class QFontMetricsF;

namespace valdorin::ui {

// The text as it fits width pixels: its runs of spaces (which line parts up in the design)
// closed up, down to two spaces each, the longest first; then, if it still does not fit, cut
// with an ellipsis at the right.
QString squeezeToWidth(const QFontMetrics& fm, const QString& text, int width);

// A one-line label of plain text that, when its text is wider than its room, shows it squeezed
// to fit (see squeezeToWidth) and offers the whole text as its hint; a screen reader reads the
// whole text. A text that fits is drawn as a plain label draws it, pixel for pixel.
//
// The game's labels change their text with every frame. Whether a text fits and where its line
// stands are measured once per text, room, font and alignment, and a fitting line of plain text
// is drawn with QPainter::drawText at its baseline, where the style's text layout puts it and in
// the palette's colour for the label's text role: that spares the layout's line breaking, the
// greater part of a new text's cost. Whatever the style may draw its own way (a disabled text,
// a label with a buddy, a text squeezed to fit, right to left, with controls or letters of
// another face) goes through the style.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    // True when the text does not fit the label's room.
    bool elided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Paints the label's own part of the event, its frame and its text, with a painter that
    // may already have drawn what lies behind them.
    void paintLabel(QPainter& painter, const QPaintEvent& event);

private:
    // The text as shown in the room, and where its line stands when it is drawn directly.
    struct Line {
        QString text; // whole, or squeezed
        bool elided = false;
        bool plain = false;   // one line of plain text that fits: drawn at its baseline
        QPointF baseline;     // the left end of its baseline
        bool clipped = false; // it overflows the room, and is clipped to it as the style does
    };

    QRect textRoom() const;
    const Line& line() const;
    void placeLine(const QFontMetricsF& fm, qreal advance, const QRect& room) const;

    // What the line was measured for.
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable QRect measuredRoom_;
    mutable Qt::Alignment measuredAlignment_;
    mutable bool measured_ = false;
    mutable QRawFont face_; // the font's own face, without its fallbacks
    mutable Line line_;
};

} // namespace valdorin::ui
