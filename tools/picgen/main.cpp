// valdorin-picgen OUTDIR [SHEET.png]
// Writes every game picture into OUTDIR (the layout of assets/) and, when a
// second argument is given, the contact sheet for reviewing them.

#include "lots.h"
#include "pictures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

bool fail(const QString& what) {
    std::fprintf(stderr, "valdorin-picgen: %s\n", qPrintable(what));
    return false;
}

void put16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}

void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The game reads plain 24-bit bottom-up BMPs, so the file is written by hand
// rather than trusting the image plugin's choice of format.
QByteArray bmp24(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    const int stride = (w * 3 + 3) & ~3;
    const quint32 dataSize = static_cast<quint32>(stride * h);
    QByteArray b;
    b.reserve(54 + static_cast<int>(dataSize));
    b.append("BM");
    put32(b, 54 + dataSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<quint32>(w));
    put32(b, static_cast<quint32>(h));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0); // BI_RGB
    put32(b, dataSize);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        const uchar* row = img.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            b.append(static_cast<char>(row[x * 3 + 2]));
            b.append(static_cast<char>(row[x * 3 + 1]));
            b.append(static_cast<char>(row[x * 3]));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            b.append('\0');
    }
    return b;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail("cannot write " + path);
    f.write(bytes);
    return f.commit() || fail("cannot write " + path);
}

bool writeImage(const QString& path, const QImage& img, const char* format, int quality = -1,
                bool opaque = false) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail("cannot write " + path);
    QImageWriter w(&f, format);
    if (quality >= 0)
        w.setQuality(quality);
    // JPEG has no alpha; PNG keeps it so tool-bar pictures stay transparent, unless the picture
    // is opaque anyway (the lots), which saves a quarter of the file.
    const QImage out = qstrcmp(format, "jpg") == 0 || opaque
                           ? img.convertToFormat(QImage::Format_RGB888)
                           : img.convertToFormat(QImage::Format_ARGB32);
    if (!w.write(out))
        return fail("cannot encode " + path + ": " + w.errorString());
    return f.commit() || fail("cannot write " + path);
}

bool copyResource(const QString& resource, const QString& path) {
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly))
        return fail("missing resource " + resource);
    return writeBytes(path, in.readAll());
}

bool writeAssets(const QString& outDir) {
    QDir dir(outDir);
    if (!dir.mkpath("budovy") || !dir.mkpath("icons"))
        return fail("cannot create folders in " + outDir);
    bool ok = true;
    // The game's rules name the lot bitmaps; the "@2x" pictures beside them (Qt's naming for
    // twice the pixels) are what a scaled or HiDPI window draws instead.
    for (const QString& name : pg::lotNames()) {
        ok &= writeBytes(dir.filePath("budovy/" + name + ".bmp"), bmp24(pg::lotImage(name)));
        ok &= writeImage(dir.filePath("budovy/" + name + "@2x.png"), pg::lotImage(name, 2), "png",
                         -1, true);
    }
    for (int scale : {1, 2}) {
        const QString at = scale == 1 ? QString() : QStringLiteral("@2x");
        ok &= writeImage(dir.filePath("title" + at + ".jpg"), pg::titleImage(scale), "jpg", 90);
        ok &= writeImage(dir.filePath("town" + at + ".png"), pg::townImage(scale), "png");
        ok &= writeImage(dir.filePath("grass" + at + ".png"), pg::grassImage(scale), "png");
        for (int i = 0; i < pg::kToolbarCount; ++i)
            ok &= writeImage(dir.filePath(QString("toolbar%1%2.png").arg(i).arg(at)),
                             pg::toolbarImage(i, scale), "png");
        for (int i = 0; i < pg::kMenuCount; ++i)
            ok &= writeImage(dir.filePath(QString("menu%1%2.png").arg(i).arg(at)),
                             pg::menuImage(i, scale), "png");
    }
    ok &= copyResource(":/picgen/icon.svg", dir.filePath("valdorin.svg"));
    ok &= copyResource(":/picgen/save-icon.svg", dir.filePath("valdorin-save.svg"));
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        ok &= writeImage(dir.filePath(QString("icons/valdorin-%1.png").arg(size)),
                         pg::renderSvg(":/picgen/icon.svg", size), "png");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen; the offscreen platform keeps this usable in CI.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3 || args[1].startsWith('-')) {
        std::fprintf(stderr, "usage: valdorin-picgen OUTDIR [SHEET.png]\n"
                             "  writes all game pictures into OUTDIR and optionally a contact "
                             "sheet\n");
        return 2;
    }
    bool ok = writeAssets(args[1]);
    if (args.size() == 3)
        ok &= writeImage(args[2], pg::contactSheet(), "png");
    return ok ? 0 : 1;
}
