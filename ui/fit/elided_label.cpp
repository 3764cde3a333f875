#include "elided_label.h"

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

const QString& ElidedLabel::shown() const {
    const int width = textRoom().width();
    if (!measured_ || width != measuredWidth_ || text() != measuredText_ ||
        font() != measuredFont_) {
        measured_ = true;
        measuredText_ = text();
        measuredFont_ = font();
        measuredWidth_ = width;
        const QFontMetrics fm = fontMetrics();
        elided_ = fm.horizontalAdvance(measuredText_) > width;
        shown_ = elided_ ? squeezeToWidth(fm, measuredText_, width) : measuredText_;
    }
    return shown_;
}

bool ElidedLabel::elided() const {
    shown();
    return elided_;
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
    // As a plain label draws its text, in the text's own direction.
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags =
        int(QStyle::visualAlignment(direction, alignment())) |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, textRoom(), flags, option.palette, isEnabled(), shown(),
                          foregroundRole());
}

} // namespace valdorin::ui
