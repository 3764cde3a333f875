#include "text_line.h"

#include <QPainter>
#include <QStyle>

namespace valdorin::ui {

TextLine::TextLine(const QString& text, const QFont& font) : layout_(text, font) {
    // As the painter lays out a line it draws in a rectangle: aligned by hand, so laid out at
    // the left, in a line as wide as any text.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    line_ = layout_.createLine();
    line_.setLineWidth(0x01000000);
    line_.setPosition(QPointF(0, 0));
    layout_.endLayout();
}

bool TextLine::drawsAsOneLine(const QString& text) {
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\x9c' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

void TextLine::draw(QPainter& painter, const QRectF& rect, int flags) const {
    if (layout_.text().isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    flags = int(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(flags))) |
            (flags & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask));
    // The line's height without its leading, its width without trailing spaces.
    const qreal height = line_.ascent() + line_.descent();
    const qreal width = line_.naturalTextWidth();
    qreal y = rect.y();
    if (flags & Qt::AlignBottom)
        y += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    qreal boundsX = rect.x();
    if (flags & Qt::AlignRight)
        boundsX += rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        boundsX += (rect.width() - width) / 2;
    // A text larger than its rectangle is cut at its edges.
    const bool clip =
        !(flags & Qt::TextDontClip) && !rect.contains(QRectF(boundsX, y, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    // The line is placed by its advance, trailing spaces included.
    qreal x = rect.x();
    if (flags & Qt::AlignRight)
        x += rect.width() - line_.horizontalAdvance();
    else if (flags & Qt::AlignHCenter)
        x += (rect.width() - line_.horizontalAdvance()) / 2;
    line_.draw(&painter, QPointF(x, y));
    if (clip)
        painter.restore();
}

} // namespace valdorin::ui
