#include "stored_pictures.h"

#include <QImage>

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

QPixmap storedPicture(const QString& name) {
    // Through QImage: a pixmap loaded from a file would stay in Qt's pixmap cache, and setting
    // its pixel ratio would copy it.
    return QPixmap::fromImage(QImage(QStringLiteral(":/main/") + name));
}

QPixmap storedDoubled(const QString& name) {
    QPixmap pixmap = storedPicture(doubledName(name));
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

QIcon storedIcon(const QString& name) {
    QIcon icon(storedPicture(name));
    QPixmap doubled = storedDoubled(name);
    if (!doubled.isNull()) {
        doubled.setDevicePixelRatio(1); // the icon tells its pictures apart by their pixel sizes
        icon.addPixmap(doubled);
    }
    return icon;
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
