#include "bevel_line.h"

#include <QPainter>

namespace valdorin::ui {

BevelLine::BevelLine(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    if (orientation_ == Qt::Horizontal) {
        p.fillRect(0, 0, width(), 1, pal.color(QPalette::Dark));
        p.fillRect(0, 1, width(), 1, pal.color(QPalette::Light));
    } else {
        p.fillRect(0, 0, 1, height(), pal.color(QPalette::Dark));
        p.fillRect(1, 0, 1, height(), pal.color(QPalette::Light));
    }
}

} // namespace valdorin::ui
