#pragma once

#include <QLabel>

class QFontMetrics;

namespace valdorin::ui {

// The text as it fits width pixels: its runs of spaces (which line parts up in the design)
// closed up, down to two spaces each, the longest first; then, if it still does not fit, cut
// with an ellipsis at the right.
QString squeezeToWidth(const QFontMetrics& fm, const QString& text, int width);

// A one-line label that, when its text is wider than its room, shows it squeezed to fit (see
// squeezeToWidth) and offers the whole text as its hint; a screen reader reads the whole text.
// A text that fits is drawn as a plain label draws it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    // True when the text does not fit the label's room.
    bool elided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
};

} // namespace valdorin::ui
