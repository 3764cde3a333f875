#include "backdrop_label.h"

#include <QEvent>
#include <QPainter>

namespace valdorin::ui {

BackdropLabel::BackdropLabel(QWidget* parent) : ElidedLabel(parent) {
    // Every pixel is painted here, from the copy: Qt need not paint the parent first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    watchParent();
}

void BackdropLabel::watchParent() {
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = parentWidget();
    if (watched_)
        watched_->installEventFilter(this);
    backdrop_ = QPixmap();
}

bool BackdropLabel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        watchParent();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        backdrop_ = QPixmap();
        update();
        break;
    default:
        break;
    }
    return ElidedLabel::event(event);
}

bool BackdropLabel::eventFilter(QObject* watched, QEvent* event) {
    // The parent paints (its look may have changed): the copy behind the label is taken again
    // when the label paints next. Its own paint for the copy does not count.
    if (watched == watched_ && event->type() == QEvent::Paint && !taking_)
        backdrop_ = QPixmap();
    return false;
}

void BackdropLabel::takeBackdrop() {
    const qreal ratio = devicePixelRatio();
    backdrop_ = QPixmap(size() * ratio);
    backdrop_.setDevicePixelRatio(ratio);
    backdrop_.fill(palette().color(QPalette::Window));
    if (!watched_)
        return;
    // The parent as it is under the label, with its own background; no other child lies there.
    taking_ = true;
    watched_->render(&backdrop_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    taking_ = false;
}

void BackdropLabel::paintEvent(QPaintEvent* event) {
    if (backdrop_.isNull())
        takeBackdrop();
    // One painter for the copy and the label over it.
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop_);
    paintLabel(painter, *event);
}

} // namespace valdorin::ui
