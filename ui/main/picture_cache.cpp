#include "picture_cache.h"

#include "savegame/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace valdorin::ui {

namespace {

uint32_t u16(const uchar* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}
uint32_t u32(const uchar* p) {
    return u16(p) | u16(p + 2) << 16;
}
int32_t i32(const uchar* p) {
    return static_cast<int32_t>(u32(p));
}

BitmapProblem problem(const char* text) {
    return {QString::fromUtf8(text)};
}

BitmapProblem systemProblem(int error) {
    return {QString::fromStdString(savefile::reasonOf(error))};
}

} // namespace

BitmapProblem checkBitmap(const QString& path) {
#ifdef _WIN32
    // Qt opens the file by its UTF-16 name; anything but a file on a disk is refused first.
    const QFileInfo info(path);
    if (!info.exists())
        return problem(QFileInfo::exists(info.path()) ? "soubor neexistuje" : "složka neexistuje");
    if (info.isDir())
        return systemProblem(EISDIR);
    if (!info.isFile())
        return problem("soubor nelze otevřít pro čtení");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return problem("soubor nelze otevřít pro čtení");
#else
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT)
            return systemProblem(error); // a folder on the way that cannot be entered, or is none
        const QString folder = QFileInfo(path).path();
        return problem(QFileInfo::exists(folder) ? "soubor neexistuje" : "složka neexistuje");
    }
    if (S_ISDIR(st.st_mode))
        return systemProblem(EISDIR);
    if (!S_ISREG(st.st_mode))
        return problem("soubor nelze otevřít pro čtení");
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemProblem(errno);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return problem("soubor nelze otevřít pro čtení");
    }
#endif
    const int64_t size = file.size();
    // File header (14 bytes), then the size of the info header and at least its first fields.
    const QByteArray head = file.read(54);
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return problem("není to obrázek BMP");
    if (head.size() < 26)
        return problem("soubor je zkrácený (chybí hlavička obrázku)");
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const int64_t declaredSize = u32(p + 2);
    const int64_t dataOffset = u32(p + 10);
    const int64_t infoSize = u32(p + 14);
    int64_t width = 0;
    int64_t height = 0;
    int bits = 0;
    uint32_t compression = 0;
    int64_t imageSize = 0;
    if (infoSize == 12) {
        width = u16(p + 18);
        height = u16(p + 20);
        bits = static_cast<int>(u16(p + 24));
    } else if (infoSize >= 40) {
        if (head.size() < 54)
            return problem("soubor je zkrácený (chybí hlavička obrázku)");
        width = i32(p + 18);
        height = i32(p + 22);
        bits = static_cast<int>(u16(p + 28));
        compression = u32(p + 30);
        imageSize = u32(p + 34);
    } else {
        return problem("není to platný obrázek BMP (neznámá hlavička)");
    }
    if (height < 0)
        height = -height; // stored top-down
    if (width <= 0 || height <= 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return problem("není to platný obrázek BMP (chybné rozměry nebo barevná hloubka)");
    if (dataOffset < 14 + infoSize)
        return problem("není to platný obrázek BMP (chybná poloha obrazových dat)");
    // Uncompressed rows are padded to 4 bytes; compressed data declares its own length.
    int64_t pixelBytes = 0;
    if (compression == 0 || compression == 3)
        pixelBytes = (width * bits + 31) / 32 * 4 * height;
    else if (compression == 1 || compression == 2)
        pixelBytes = imageSize;
    else
        return problem("není to podporovaný obrázek BMP (neznámá komprese)");
    const int64_t needed = std::max(declaredSize, dataOffset + pixelBytes);
    if (size < needed)
        return {QString::fromUtf8("soubor je zkrácený (má %1 bajtů, hlavička jich udává %2)")
                    .arg(size)
                    .arg(needed)};
    return {};
}

QPixmap screenPixmap(const QImage& image) {
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel()) {
        // Decoders give many opaque pictures an alpha channel (a PNG stored as RGBA); without it
        // Qt holds them in the screen's opaque form, which draws as a plain copy.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return QPixmap::fromImage(image);
        }
        return QPixmap::fromImage(argb.convertToFormat(QImage::Format_RGB32));
    }
    return QPixmap::fromImage(image);
}

QPixmap PictureCache::picture(const std::string& file, BitmapProblem* problemOut) {
    if (const auto it = pictures_.find(file); it != pictures_.end())
        return it->second;
    // Failures are not remembered: a file put right while the game runs is shown next time.
    const QString path = QString::fromStdString(file);
    BitmapProblem found = checkBitmap(path);
    QPixmap pixmap;
    if (found.ok()) {
        QImageReader reader(path, "BMP");
        const QImage image = reader.read();
        if (image.isNull())
            found = problem("není to platný obrázek BMP (nelze jej dekódovat)");
        else
            pixmap = screenPixmap(image);
    }
    if (problemOut)
        *problemOut = found;
    if (!found.ok())
        return {};
    pictures_.emplace(file, pixmap);
    return pixmap;
}

std::string doubledFile(const std::string& file) {
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    const size_t end =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file.size() : dot;
    return file.substr(0, end) + "@2x.png";
}

const QPixmap& PictureCache::doubled(const std::string& file) {
    auto it = doubled_.find(file);
    if (it == doubled_.end()) {
        // Only a help for sharper drawing: a missing or unreadable one is no error.
        const QImage image(QString::fromStdString(doubledFile(file)), "PNG");
        it = doubled_.emplace(file, screenPixmap(image)).first;
    }
    return it->second;
}

QPixmap PictureCache::scaled(const std::string& file, const QPixmap& bitmap, QSize size,
                             qreal dpr) {
    if (bitmap.isNull() || size.isEmpty())
        return {};
    const QSize device(static_cast<int>(std::lround(size.width() * dpr)),
                       static_cast<int>(std::lround(size.height() * dpr)));
    const std::string key = file + '|' + std::to_string(device.width()) + 'x' +
                            std::to_string(device.height()) + '|' +
                            std::to_string(bitmap.cacheKey());
    if (const auto it = scaled_.find(key); it != scaled_.end())
        return it->second;
    QPixmap source = bitmap;
    if (device.width() > bitmap.width() || device.height() > bitmap.height()) {
        const QPixmap& sharp = doubled(file);
        if (!sharp.isNull())
            source = sharp;
    }
    QPixmap out = source.size() == device
                      ? source
                      : QPixmap::fromImage(source.toImage().scaled(device, Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation));
    out.setDevicePixelRatio(dpr);
    // A window shows a few sizes at a time; a new scale makes the old ones useless.
    if (scaled_.size() >= 512)
        scaled_.clear();
    scaled_.emplace(key, out);
    return out;
}

bool PictureCache::available(const std::string& file) {
    return !picture(file).isNull();
}

QString pictureErrorText(const std::string& file, const BitmapProblem& problem) {
    return QString::fromUtf8("Obrázek „%1“ nelze načíst: %2.")
        .arg(QString::fromStdString(file), problem.reason);
}

} // namespace valdorin::ui
