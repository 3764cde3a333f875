#include "lot_image.h"

#include "picture_cache.h"

#include <QMouseEvent>
#include <QPainter>

namespace valdorin::ui {

LotImage::LotImage(QWidget* window, PictureCache& pictures, PressHandler pressed, int col, int row)
    : QWidget(window), pictures_(pictures), pressed_(std::move(pressed)), col_(col), row_(row) {
    setObjectName(QStringLiteral("lot_%1_%2").arg(col).arg(row));
    setGeometry(col * 100, row * 100, 100, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LotImage::setPicture(const std::string& file, const QPixmap& pixmap) {
    if (file == file_ && pixmap.cacheKey() == pixmap_.cacheKey() &&
        pixmap.isNull() == pixmap_.isNull())
        return;
    file_ = file;
    pixmap_ = pixmap;
    update();
}

void LotImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (pixmap_.isNull()) {
        // The placeholder of a picture that could not be loaded.
        p.fillRect(rect(), QColor(200, 200, 200));
        p.setPen(QColor(140, 140, 140));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (pixmap_.size() != size() || dpr != pixmap_.devicePixelRatio()) {
        const QPixmap shown = pictures_.scaled(file_, pixmap_, size(), dpr);
        if (shown.hasAlpha())
            p.fillRect(rect(), palette().window());
        p.drawPixmap(0, 0, shown);
        return;
    }
    if (pixmap_.hasAlpha())
        p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, pixmap_);
}

void LotImage::mousePressEvent(QMouseEvent* event) {
    if (pressed_)
        pressed_(*this, *event);
}

} // namespace valdorin::ui
