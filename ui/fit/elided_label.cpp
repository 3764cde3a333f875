#include "elided_label.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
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

bool ElidedLabel::elided() const {
    return fontMetrics().horizontalAdvance(text()) > textRoom().width();
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && elided()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QString shown = squeezeToWidth(fontMetrics(), text(), textRoom().width());
    style()->drawItemText(&p, textRoom(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace valdorin::ui
