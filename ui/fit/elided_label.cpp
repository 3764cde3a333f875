#include "elided_label.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace valdorin::ui {

QString squeezeToWidth(const QFontMetrics& fm, const QString& text, int width) {
    QString shown = text;
    while (fm.horizontalAdvance(shown) > width) {
        // The longest run of spaces loses one.
        qsizetype longest = 0, at = -1;
        for (qsizetype i = 0; i < shown.size();) {
            qsizetype run = 0;
            while (i + run < shown.size() && shown.at(i + run) == u' ')
                ++run;
            if (run > longest) {
                longest = run;
                at = i;
            }
            i += std::max<qsizetype>(run, 1);
        }
        if (longest <= 2)
            return fm.elidedText(shown, Qt::ElideRight, width);
        shown.remove(at, 1);
    }
    return shown;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // The game's texts are plain: a new one is not searched for markup.
    setTextFormat(Qt::PlainText);
}

QRect ElidedLabel::textRoom() const {
    // As a label lays its text out: inside the frame and margins, less the indent (by default
    // half an x inside a frame).
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    int indent = this->indent();
    if (indent < 0 && frameWidth())
        indent = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

namespace {

// Whether the style's text layout makes one plain line of the text in the font's own face: no
// controls or format characters (breaks, tabs, marks of direction), and no letter that the
// face lacks (a fallback face may make the line taller). A text that starts right to left is
// the style's too: it is aligned and laid out in its own direction.
bool isOnePlainLine(const QString& text, const QRawFont& face) {
    for (const QChar c : text) {
        if (c.isSurrogate() || !face.supportsCharacter(c))
            return false;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return !text.isRightToLeft();
}

} // namespace

const ElidedLabel::Line& ElidedLabel::line() const {
    const QRect room = textRoom();
    const QString& text = this->text();
    if (measured_ && room == measuredRoom_ && text == measuredText_ && font() == measuredFont_ &&
        alignment() == measuredAlignment_)
        return line_;
    if (!measured_ || font() != measuredFont_)
        face_ = QRawFont::fromFont(font());
    measured_ = true;
    measuredText_ = text;
    measuredFont_ = font();
    measuredRoom_ = room;
    measuredAlignment_ = alignment();
    const QFontMetricsF fm(font());
    const qreal advance = fm.horizontalAdvance(text);
    // As QFontMetrics::horizontalAdvance rounds it.
    line_.elided = qRound(advance) > room.width();
    line_.text = line_.elided ? squeezeToWidth(fontMetrics(), text, room.width()) : text;
    // Without a vertical alignment styles differ in where they put the line.
    line_.plain = !line_.elided && !text.isEmpty() && (alignment() & Qt::AlignVertical_Mask) &&
                  isOnePlainLine(text, face_);
    if (line_.plain)
        placeLine(fm, advance, room);
    return line_;
}

void ElidedLabel::placeLine(const QFontMetricsF& fm, qreal advance, const QRect& room) const {
    // As the style's text layout places one line: its box, the text's advance (trailing spaces
    // included) by the font's height, aligned in the room, and clipped to the room where it
    // overflows it.
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const qreal height = fm.height();
    qreal x = 0, y = 0;
    if (align & Qt::AlignBottom)
        y = room.height() - height;
    else if (align & Qt::AlignVCenter)
        y = (room.height() - height) / 2;
    if (align & Qt::AlignRight)
        x = room.width() - advance;
    else if (align & Qt::AlignHCenter)
        x = (room.width() - advance) / 2;
    const QRectF box(room.x() + x, room.y() + y, advance, height);
    line_.clipped = !QRectF(room).contains(box);
    line_.baseline = QPointF(box.x(), box.y() + fm.ascent());
}

bool ElidedLabel::elided() const {
    return line().elided;
}

bool ElidedLabel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        if (elided()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), text(), this, rect());
            return true;
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Measured again at the next use: the metrics may differ while the font compares equal.
        measured_ = false;
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintLabel(painter, *event);
}

void ElidedLabel::paintLabel(QPainter& painter, const QPaintEvent& event) {
    // A new text repaints the contents alone (QLabel updates its contents rectangle): the frame
    // is drawn only where the paint reaches it.
    if (!contentsRect().contains(event.rect()))
        drawFrame(&painter);
    const Line& l = line();
    if (l.plain && isEnabled() && !buddy()) {
        // As the style draws an item's text: in the palette's colour for the label's text role.
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        painter.setLayoutDirection(Qt::LeftToRight);
        if (l.clipped)
            painter.setClipRect(QRectF(measuredRoom_), Qt::IntersectClip);
        painter.drawText(l.baseline, l.text);
        return;
    }
    // As a plain label draws its text, in the text's own direction and with its tabs expanded.
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags =
        int(QStyle::visualAlignment(direction, alignment())) | Qt::TextExpandTabs |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, textRoom(), flags, option.palette, isEnabled(), l.text,
                          foregroundRole());
}

} // namespace valdorin::ui
