#include "window_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <memory>

namespace valdorin::ui {

namespace {

int area(const QSize& s) {
    return s.width() * s.height();
}

struct Pictures {
    std::vector<IconFile> files;
    std::vector<QPixmap> decoded; // by the index of files; null: not decoded now
    bool releaseQueued = false;
};

class TransientIconEngine : public QIconEngine {
public:
    explicit TransientIconEngine(std::shared_ptr<Pictures> pictures)
        : pictures_(std::move(pictures)) {}

    QIconEngine* clone() const override { return new TransientIconEngine(pictures_); }
    QString key() const override { return QStringLiteral("valdorin-transient"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal)
            for (const IconFile& f : pictures_->files)
                sizes << QSize(f.size, f.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int at = bestFor(size);
        if (at < 0)
            return {};
        QSize actual(pictures_->files[size_t(at)].size, pictures_->files[size_t(at)].size);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    // As Qt's own icon of files picks and scales: the smallest picture that covers the size, or
    // else the largest, smoothly scaled down to fit.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int at = bestFor(size);
        if (at < 0)
            return {};
        QPixmap pm = decoded(size_t(at));
        if (pm.isNull())
            return pm;
        const QSize actual = actualSize(size, mode, state);
        if (pm.size() != actual)
            pm = pm.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && qApp) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull())
                pm = generated;
        }
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr = painter->device()->devicePixelRatio();
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

private:
    int bestFor(const QSize& size) const {
        const int wanted = area(size);
        int best = -1;
        for (size_t i = 0; i < pictures_->files.size(); ++i) {
            if (best < 0) {
                best = int(i);
                continue;
            }
            const int a = pictures_->files[i].size * pictures_->files[i].size;
            const int b = pictures_->files[size_t(best)].size * pictures_->files[size_t(best)].size;
            const bool aCovers = a >= wanted;
            const bool bCovers = b >= wanted;
            if ((aCovers && (!bCovers || a < b)) || (!aCovers && !bCovers && a > b))
                best = int(i);
        }
        return best;
    }

    QPixmap decoded(size_t at) {
        Pictures& p = *pictures_;
        if (p.decoded[at].isNull()) {
            // Through QImage: a pixmap loaded from a file would stay in Qt's pixmap cache.
            p.decoded[at] = QPixmap::fromImage(QImage(p.files[at].path));
            if (!p.releaseQueued && QCoreApplication::instance()) {
                p.releaseQueued = true;
                QTimer::singleShot(0, QCoreApplication::instance(),
                                   [weak = std::weak_ptr<Pictures>(pictures_)] {
                                       if (const auto pictures = weak.lock()) {
                                           for (QPixmap& pm : pictures->decoded)
                                               pm = QPixmap();
                                           pictures->releaseQueued = false;
                                       }
                                   });
            }
        }
        return p.decoded[at];
    }

    std::shared_ptr<Pictures> pictures_;
};

} // namespace

QIcon transientIcon(std::vector<IconFile> files) {
    auto pictures = std::make_shared<Pictures>();
    pictures->decoded.resize(files.size());
    pictures->files = std::move(files);
    return QIcon(new TransientIconEngine(std::move(pictures)));
}

} // namespace valdorin::ui
