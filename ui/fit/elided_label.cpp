#include "elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace valdorin::ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QRect ElidedLabel::textRoom() const {
    // As a label lays its text out: inside the frame and margins, less the indent.
    QRect room = contentsRect();
    const int indent = std::max(0, this->indent());
    if (alignment() & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    else if (alignment() & Qt::AlignRight)
        room.setRight(room.right() - indent);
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
    const QRect room = textRoom();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&p, room, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace valdorin::ui
