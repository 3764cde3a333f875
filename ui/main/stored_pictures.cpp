#include "stored_pictures.h"

#include "picture_cache.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>

// Resources of a static library must be registered by hand, outside any namespace.
static void registerMainResources() {
    Q_INIT_RESOURCE(main);
}

namespace valdorin::ui {

namespace {

QString doubledName(const QString& name) {
    return QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

} // namespace

void registerStoredPictures() {
    registerMainResources();
}

namespace {

// Through QImage: a pixmap loaded from a file would stay in Qt's pixmap cache, and setting its
// pixel ratio would copy it.
QImage storedImage(const QString& name) {
    return QImage(QStringLiteral(":/main/") + name);
}

} // namespace

QPixmap storedPicture(const QString& name) {
    return screenPixmap(storedImage(name));
}

QPixmap storedDoubled(const QString& name) {
    QPixmap pixmap = storedPicture(doubledName(name));
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

namespace {

// An icon of a stored picture whose "@2x" twin is decoded the first time the icon is drawn
// larger than the designed picture (a scaled or HiDPI window): at the designed size, as most
// windows draw it, the twin would only take memory. Everything else is Qt's own icon of the
// pictures, asked for device pixels.
class TwinIconEngine : public QIconEngine {
public:
    // The icon's pictures in Qt's own form, which it scales as ever (they are small).
    explicit TwinIconEngine(const QString& name)
        : name_(name), icon_(QPixmap::fromImage(storedImage(name))) {
        design_ = icon_.availableSizes().value(0);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        needFor(rect.size() * scale);
        icon_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        needFor(size);
        return icon_.pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon_.availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TwinIconEngine(*this); }
    QString key() const override { return QStringLiteral("valdorin-stored"); }

private:
    void needFor(const QSize& devicePixels) {
        if (twinLoaded_ ||
            (devicePixels.width() <= design_.width() && devicePixels.height() <= design_.height()))
            return;
        twinLoaded_ = true;
        QPixmap doubled = QPixmap::fromImage(storedImage(doubledName(name_)));
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(1); // the icon tells its pictures apart by pixel sizes
            icon_.addPixmap(doubled);
        }
    }

    QString name_;
    QIcon icon_;
    QSize design_;
    bool twinLoaded_ = false;
};

} // namespace

QIcon storedIcon(const QString& name) {
    return QIcon(new TwinIconEngine(name));
}

QString toolBarPicture(int index) {
    return QStringLiteral("toolbar%1.png").arg(index);
}

QString menuPicture(int index) {
    return QStringLiteral("menu%1.png").arg(index);
}

const QPixmap& StoredPicture::forScale(double deviceScale) {
    if (!(deviceScale > 1.0))
        return design;
    if (!doubledLoaded) {
        doubled = storedDoubled(name);
        doubledLoaded = true;
    }
    return doubled.isNull() ? design : doubled;
}

} // namespace valdorin::ui
