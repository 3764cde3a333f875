#pragma once

#include <QFont>
#include <QLabel>

class QFontMetrics;

namespace valdorin::ui {

// The text as it fits width pixels: its runs of spaces (which line parts up in the design)
// closed up, down to two spaces each, the longest first; then, if it still does not fit, cut
// with an ellipsis at the right.
QString squeezeToWidth(const QFontMetrics& fm, const QString& text, int width);

// A one-line label of plain text that, when its text is wider than its room, shows it squeezed
// to fit (see squeezeToWidth) and offers the whole text as its hint; a screen reader reads the
// whole text. A text that fits is drawn as a plain label draws it. Whether it fits is measured
// once per text, room and font, not at every paint.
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
    QRect textRoom() const;
    // The text as shown in the room: whole, or squeezed.
    const QString& shown() const;

    // What the shown text was made from.
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable int measuredWidth_ = 0;
    mutable bool measured_ = false;
    mutable QString shown_;
    mutable bool elided_ = false;
};

} // namespace valdorin::ui
