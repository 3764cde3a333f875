#include "elided_label.h"

#include "text_line.h"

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

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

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

void ElidedLabel::remember(int room, bool elided) const {
    measuredText_ = text();
    measuredRoom_ = room;
    elided_ = elided;
}

bool ElidedLabel::elided() const {
    const int room = textRoom().width();
    if (room != measuredRoom_ || text() != measuredText_)
        remember(room, fontMetrics().horizontalAdvance(text()) > room);
    return elided_;
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        measuredRoom_ = -1;
    if (event->type() == QEvent::ToolTip && elided()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

bool ElidedLabel::drawsPlainLine() const {
    // Fusion draws a label's text in the palette's colour of its foreground role, enabled or
    // not; other styles and style sheets may draw it their own way, and QLabel asks them.
    const QString& shown = text();
    const bool plain = textFormat() == Qt::PlainText ||
                       (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    return plain && !shown.isEmpty() && !wordWrap() && (!buddy() || !shown.contains(u'&')) &&
           !shown.isRightToLeft() && TextLine::drawsAsOneLine(shown) &&
           !testAttribute(Qt::WA_StyleSheet) &&
           style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QRect room = textRoom();
    if (drawsPlainLine()) {
        QPainter p(this);
        // A new text repaints the label inside its frame (QLabel asks for no more): the frame
        // need not be drawn again.
        if (!contentsRect().contains(event->region().boundingRect()))
            drawFrame(&p);
        // Measured as it is drawn, shaped once: at every tick the text is most often new.
        const TextLine line(text(), p.font());
        remember(room.width(), qRound(line.advance()) > room.width());
        if (!elided_) {
            QStyleOption option;
            option.initFrom(this);
            p.setPen(QPen(option.palette.brush(foregroundRole()), p.pen().widthF()));
            line.draw(p, room,
                      int(QStyle::visualAlignment(Qt::LeftToRight, alignment())) |
                          Qt::TextForceLeftToRight);
            return;
        }
        paintSqueezed(p, room);
        return;
    }
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    paintSqueezed(p, room);
}

void ElidedLabel::paintSqueezed(QPainter& p, const QRect& room) {
    const QString shown = squeezeToWidth(fontMetrics(), text(), room.width());
    style()->drawItemText(&p, room, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace valdorin::ui
