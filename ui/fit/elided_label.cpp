#include "elided_label.h"

#include <QHelpEvent>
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
    const int room = textRoom().width();
    if (room != measuredRoom_ || text() != measuredText_) {
        measuredText_ = text();
        measuredRoom_ = room;
        elided_ = fontMetrics().horizontalAdvance(measuredText_) > room;
    }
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

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect room = textRoom();
    const QString shown = squeezeToWidth(fontMetrics(), text(), room.width());
    style()->drawItemText(&p, room, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace valdorin::ui
