// The game's window icon, whose pictures are decoded on demand: it must draw as Qt's own icon of
// the same files does, and must not keep its pictures.
#include "ui/app/window_icon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace valdorin::ui;

class WindowIconTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAsQtsOwnIconOfTheSameFiles();
    void letsItsPicturesGoOnceTheEventLoopTurns();
};

namespace {

const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::vector<IconFile> files() {
    std::vector<IconFile> out;
    for (int size : kSizes)
        out.push_back({QStringLiteral("icons/valdorin-%1.png").arg(size), size});
    return out;
}

QImage painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode) {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    return image;
}

} // namespace

void WindowIconTest::drawsAsQtsOwnIconOfTheSameFiles() {
    QIcon qts;
    for (const IconFile& f : files())
        qts.addFile(f.path, QSize(f.size, f.size));
    const QIcon ours = transientIcon(files());
    QCOMPARE(ours.availableSizes(), qts.availableSizes());
    // Exact sizes, sizes between two pictures (the larger is scaled down), beyond the largest,
    // below the smallest, and not square.
    const QSize asked[] = {{16, 16},   {24, 24},   {20, 20}, {40, 40}, {100, 100},
                           {256, 256}, {300, 300}, {10, 10}, {30, 20}, {20, 200}};
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        for (const QSize& size : asked) {
            const QString what =
                QStringLiteral("%1x%2 mode %3").arg(size.width()).arg(size.height()).arg(int(mode));
            QCOMPARE(ours.actualSize(size, mode), qts.actualSize(size, mode));
            const QImage mine = ours.pixmap(size, 1.0, mode).toImage();
            QVERIFY2(!mine.isNull(), qPrintable(what));
            QVERIFY2(mine == qts.pixmap(size, 1.0, mode).toImage(), qPrintable(what));
            const QRect rect(QPoint(3, 5), size);
            QVERIFY2(painted(ours, rect, mode) == painted(qts, rect, mode), qPrintable(what));
        }
    }
}

void WindowIconTest::letsItsPicturesGoOnceTheEventLoopTurns() {
    const QIcon icon = transientIcon(files());
    // The sizes a new window sends to the window manager are decoded once...
    const qint64 first = icon.pixmap(QSize(256, 256), 1.0).cacheKey();
    QCOMPARE(icon.pixmap(QSize(256, 256), 1.0).cacheKey(), first);
    // ...and let go afterwards: asked again, the picture is decoded anew.
    QCoreApplication::processEvents();
    const QPixmap again = icon.pixmap(QSize(256, 256), 1.0);
    QVERIFY(again.cacheKey() != first);
    QCOMPARE(again.size(), QSize(256, 256));
}

QTEST_MAIN(WindowIconTest)
#include "test_window_icon.moc"
