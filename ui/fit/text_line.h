#pragma once

#include <QTextLayout>

class QPainter;

namespace valdorin::ui {

// One line of text shaped once: its advance, and its drawing exactly as QPainter::drawText(rect,
// flags, text) draws it. A text that must be measured before it is drawn (does it fit, or must
// it be cut?) is shaped once instead of twice, and shaping is most of what drawing a text costs.
// For texts of one left-to-right line only (see drawsAsOneLine); others go to QPainter.
class TextLine {
public:
    TextLine(const QString& text, const QFont& font);

    // Whether TextLine draws text as the painter would: no line breaks, tabs or length variants.
    static bool drawsAsOneLine(const QString& text);

    // The advance of the whole text, trailing spaces included, as QFontMetricsF measures it.
    qreal advance() const { return line_.horizontalAdvance(); }
    // Draws the text in rect; flags are the painter's alignment and text flags for one
    // left-to-right line (Qt::TextForceRightToLeft, mnemonics, wrapping and tabs excluded).
    void draw(QPainter& painter, const QRectF& rect, int flags) const;

private:
    QTextLayout layout_;
    QTextLine line_;
};

} // namespace valdorin::ui
