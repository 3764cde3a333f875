#include "model/catalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const QString kAssets = QStringLiteral(VALDORIN_ASSETS_DIR);

// Every lot picture the game loads from assets/budovy: the empty lots' and one per building of
// the catalogue, so a building added without its picture fails here.
const std::vector<std::string> kLots = [] {
    std::vector<std::string> names = {"b0", "b1", "b2", "b3", "b4", "b5",
                                      "b6", "b7", "b8", "b9", "b10"};
    for (const valdorin::CategoryEntry& category : valdorin::categories())
        for (const valdorin::CatalogueEntry& building : category.items)
            names.emplace_back(building.code);
    return names;
}();

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::uint32_t le32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint16_t le16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

QString lotPath(const std::string& name) {
    return kAssets + "/budovy/" + QString::fromStdString(name) + ".bmp";
}

// QImage needs a GUI application for its image plugins.
class Assets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "assets_test";
            static char* argv[] = {name, nullptr};
            app_ = new QGuiApplication(argc, argv);
        }
    }
    static QGuiApplication* app_;
};
QGuiApplication* Assets::app_ = nullptr;

TEST_F(Assets, LotPicturesAre24BitBmpOf100x100) {
    for (const std::string& name : kLots) {
        SCOPED_TRACE(name);
        const QByteArray b = readAll(lotPath(name));
        ASSERT_GE(b.size(), 54) << "missing or truncated";
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        EXPECT_LE(le32(b, 2), static_cast<std::uint32_t>(b.size())) << "header claims more bytes";
        const std::uint32_t offset = le32(b, 10);
        EXPECT_GE(le32(b, 14), 40u) << "info header size";
        EXPECT_EQ(le32(b, 18), 100u) << "width";
        const auto height = static_cast<std::int32_t>(le32(b, 22));
        EXPECT_EQ(std::abs(height), 100) << "height";
        EXPECT_EQ(le16(b, 26), 1) << "planes";
        EXPECT_EQ(le16(b, 28), 24) << "bits per pixel";
        EXPECT_EQ(le32(b, 30), 0u) << "compression";
        EXPECT_GE(static_cast<std::uint32_t>(b.size()), offset + 100u * 300u) << "pixel data";
        QImage img;
        ASSERT_TRUE(img.loadFromData(b, "BMP"));
        EXPECT_EQ(img.width(), 100);
        EXPECT_EQ(img.height(), 100);
    }
}

TEST_F(Assets, LotPicturesAreAllDifferent) {
    std::map<QByteArray, std::string> seen;
    for (const std::string& name : kLots) {
        const QByteArray hash =
            QCryptographicHash::hash(readAll(lotPath(name)), QCryptographicHash::Sha256);
        const auto [it, fresh] = seen.emplace(hash, name);
        EXPECT_TRUE(fresh) << name << " is identical to " << it->second;
    }
}

// The street round each lot must look the same everywhere, or the map shows seams.
TEST_F(Assets, LotEdgesMatchTheCommonLot) {
    auto edgeMean = [](const QImage& img) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (x >= 3 && x < 97 && y >= 3 && y < 97)
                    continue;
                const QRgb c = img.pixel(x, y);
                sum[0] += qRed(c);
                sum[1] += qGreen(c);
                sum[2] += qBlue(c);
                ++n;
            }
        }
        return std::vector<double>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    const QImage common(lotPath("b1"));
    ASSERT_FALSE(common.isNull());
    const std::vector<double> ref = edgeMean(common);
    for (const std::string& name : kLots) {
        SCOPED_TRACE(name);
        const QImage img(lotPath(name));
        ASSERT_FALSE(img.isNull());
        const std::vector<double> m = edgeMean(img);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(m[i], ref[i], 6.0) << "channel " << i;
    }
}

TEST_F(Assets, OtherPicturesHaveTheirSizesAndFormats) {
    struct Case {
        QString file;
        QSize size;
        QByteArray format;
        bool transparent;
    };
    std::vector<Case> cases = {{"title.jpg", {1025, 577}, "jpeg", false},
                               {"town.png", {1300, 60}, "png", false},
                               {"grass.png", {1300, 21}, "png", false}};
    for (int i = 0; i < 7; ++i)
        cases.push_back({QString("toolbar%1.png").arg(i), {40, 40}, "png", true});
    for (int i = 0; i < 8; ++i)
        cases.push_back({QString("menu%1.png").arg(i), {16, 16}, "png", true});
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        cases.push_back({QString("icons/valdorin-%1.png").arg(s), {s, s}, "png", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QImageReader reader(kAssets + "/" + c.file);
        EXPECT_EQ(reader.format(), c.format);
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(img.width(), c.size.width());
        EXPECT_EQ(img.height(), c.size.height());
        if (c.transparent) {
            // Small pictures sit on tool bars and menus: their corners must let the
            // background through while the middle carries the drawing.
            EXPECT_TRUE(img.hasAlphaChannel());
            EXPECT_TRUE(qAlpha(img.pixel(0, img.height() - 1)) < 255 ||
                        qAlpha(img.pixel(img.width() - 1, 0)) < 255)
                << "corners are opaque";
            bool drawn = false;
            for (int y = 0; y < img.height() && !drawn; ++y)
                for (int x = 0; x < img.width() && !drawn; ++x)
                    drawn = qAlpha(img.pixel(x, y)) == 255;
            EXPECT_TRUE(drawn) << "picture is empty";
        }
    }
}

// The "@2x" pictures that scaled and HiDPI windows draw: twice the pixels of each design-size
// picture, showing the same thing (halved, they come close to the design-size file).
TEST_F(Assets, DoubleSizePicturesMatchTheirDesignSizeFiles) {
    struct Case {
        QString design;
        QString doubled;
        bool transparent;
    };
    std::vector<Case> cases = {{"title.jpg", "title@2x.jpg", false},
                               {"town.png", "town@2x.png", false},
                               {"grass.png", "grass@2x.png", false}};
    for (const std::string& name : kLots) {
        const QString base = "budovy/" + QString::fromStdString(name);
        cases.push_back({base + ".bmp", base + "@2x.png", false});
    }
    for (int i = 0; i < 7; ++i)
        cases.push_back(
            {QString("toolbar%1.png").arg(i), QString("toolbar%1@2x.png").arg(i), true});
    for (int i = 0; i < 8; ++i)
        cases.push_back({QString("menu%1.png").arg(i), QString("menu%1@2x.png").arg(i), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubled.toStdString());
        const QImage design(kAssets + "/" + c.design);
        const QImage doubled(kAssets + "/" + c.doubled);
        ASSERT_FALSE(design.isNull());
        ASSERT_FALSE(doubled.isNull()) << "missing";
        EXPECT_EQ(doubled.size(), design.size() * 2);
        EXPECT_EQ(doubled.hasAlphaChannel(), design.hasAlphaChannel());
        const QImage halved =
            doubled.scaled(design.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        const QImage ref = design.convertToFormat(QImage::Format_ARGB32);
        double sum = 0;
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                const QRgb a = ref.pixel(x, y);
                const QRgb b = halved.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        // Per channel and pixel; a picture drawn at the wrong place or size differs by tens.
        EXPECT_LT(sum / (4.0 * ref.width() * ref.height()), 10.0);
    }
}

TEST_F(Assets, IconSourcesAreValidSvg) {
    for (const char* file : {"valdorin.svg", "valdorin-save.svg"}) {
        SCOPED_TRACE(file);
        QSvgRenderer svg(kAssets + "/" + file);
        EXPECT_TRUE(svg.isValid());
    }
}

std::map<QString, QByteArray> filesUnder(const QString& root) {
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        out[base.relativeFilePath(path)] = readAll(path);
    }
    return out;
}

// The largest difference of one colour channel between two pixels.
int channelDifference(QRgb a, QRgb b) {
    int largest = 0;
    for (int shift : {0, 8, 16, 24})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return largest;
}

// Why a regenerated picture does not pass for the committed one; empty when it does. Qt's vector
// code rounds a few pixels one step differently on processors with other vector units, so one
// step is allowed everywhere. With edgeBand > 0 (pictures drawn from SVG), the pixels within
// edgeBand of a pixel that is not fully opaque in either picture, the smoothed outline, may
// differ more: Qt Svg versions smooth curved edges differently. Even there a pixel may change by
// at most half the range (never from empty to full) and only a quarter of them may change, and
// the rest of the picture must match: a shifted or another picture fails.
std::string pictureMismatch(const QImage& committed, const QImage& made, int edgeBand) {
    if (committed.isNull() || made.isNull())
        return "cannot be read";
    if (committed.size() != made.size())
        return "has another size";
    const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
    const QImage b = made.convertToFormat(QImage::Format_ARGB32);
    const int w = a.width(), h = a.height();
    std::vector<char> edge(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h && edgeBand > 0; ++y)
        for (int x = 0; x < w; ++x) {
            if (qAlpha(a.pixel(x, y)) == 255 && qAlpha(b.pixel(x, y)) == 255)
                continue;
            for (int ny = std::max(0, y - edgeBand); ny <= std::min(h - 1, y + edgeBand); ++ny)
                for (int nx = std::max(0, x - edgeBand); nx <= std::min(w - 1, x + edgeBand); ++nx)
                    edge[static_cast<size_t>(ny) * w + nx] = 1;
        }
    int largestInside = 0, largestEdge = 0, edgePixels = 0, edgeChanged = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (!edge[static_cast<size_t>(y) * w + x]) {
                largestInside = std::max(largestInside, channelDifference(p, q));
                continue;
            }
            // Premultiplied: the colour of an almost transparent pixel hardly shows.
            const int d = channelDifference(qPremultiply(p), qPremultiply(q));
            largestEdge = std::max(largestEdge, d);
            ++edgePixels;
            edgeChanged += d > 1;
        }
    std::string why;
    if (largestInside > 1)
        why = "differs (largest channel difference " + std::to_string(largestInside) +
              (edgeBand > 0 ? " away from the outline)" : ")");
    else if (largestEdge > 128 || edgeChanged * 4 > edgePixels)
        why = "differs at its outline (largest channel difference " + std::to_string(largestEdge) +
              ", " + std::to_string(edgeChanged) + " of " + std::to_string(edgePixels) + " pixels)";
    return why;
}

// The smoothed outline of an application icon: its rounded edge and the frame drawn along it, 4
// of 256 pixels wide.
int iconEdgeBand(const QImage& icon) {
    return std::max(1, icon.width() / 64);
}

// The comparison lets through what another Qt Svg makes of the icon's outline, and nothing that
// shows another picture.
TEST_F(Assets, IconComparisonAllowsOnlyAnotherSmoothingOfTheOutline) {
    const QImage icon =
        QImage(kAssets + "/icons/valdorin-128.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    const int band = iconEdgeBand(icon);
    // Drawn from the same SVG by Qt Svg 6.8: its curved edges are smoothed differently.
    const QImage otherQt(QStringLiteral(VALDORIN_TEST_DATA_DIR "/valdorin-128-qt6.8.png"));
    ASSERT_FALSE(otherQt.isNull());
    ASSERT_NE(otherQt.convertToFormat(QImage::Format_ARGB32), icon);
    EXPECT_EQ(pictureMismatch(icon, otherQt, band), "");

    // Every partly transparent pixel a third less covered.
    QImage thinner = icon;
    // One pixel to the right, the left column left empty.
    QImage shifted(icon.size(), QImage::Format_ARGB32);
    shifted.fill(Qt::transparent);
    // Square corners: the empty corners filled with the sky's colour.
    QImage square = icon;
    // The frame along the edge (the pixels 4 to 6 from the picture's edge) in another colour.
    QImage frame = icon;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            if (qAlpha(p) > 0 && qAlpha(p) < 255)
                thinner.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) * 2 / 3));
            if (x + 1 < icon.width())
                shifted.setPixel(x + 1, y, p);
            if (qAlpha(p) == 0)
                square.setPixel(x, y, qRgb(79, 147, 220));
            const int inset = std::min({x, y, icon.width() - 1 - x, icon.height() - 1 - y});
            if (inset >= 4 && inset <= 6 && qAlpha(p) == 255)
                frame.setPixel(x, y, qRgb(160, 40, 40));
        }
    EXPECT_EQ(pictureMismatch(icon, thinner, band), "");
    EXPECT_NE(pictureMismatch(icon, shifted, band), "");
    EXPECT_NE(pictureMismatch(icon, icon.mirrored(true, false), band), "");
    EXPECT_NE(pictureMismatch(icon, square, band), "");
    EXPECT_NE(pictureMismatch(icon, frame, band), "");
}

TEST_F(Assets, GeneratorReproducesCommittedPictures) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess gen;
    gen.start(QStringLiteral(VALDORIN_PICGEN), {tmp.path()});
    ASSERT_TRUE(gen.waitForFinished(120000));
    ASSERT_EQ(gen.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    const auto made = filesUnder(tmp.path());
    const auto committed = filesUnder(kAssets);
    for (const auto& [file, bytes] : made) {
        const auto it = committed.find(file);
        if (it == committed.end()) {
            ADD_FAILURE() << file.toStdString() << " is generated but not in assets/";
            continue;
        }
        if (it->second == bytes)
            continue;
        // The BMP and JPEG pictures the game's rules name must match byte for byte; the PNG
        // pictures (icons, @2x pictures) are smoothed by Qt's vector code, see pictureMismatch.
        if (!file.endsWith(QLatin1String(".png"))) {
            ADD_FAILURE() << file.toStdString() << " differs: run tools/regenerate-assets.sh";
            continue;
        }
        const QImage was = QImage::fromData(it->second);
        const int band = file.startsWith(QLatin1String("icons/")) ? iconEdgeBand(was) : 0;
        const std::string why = pictureMismatch(was, QImage::fromData(bytes), band);
        EXPECT_EQ(why, "") << file.toStdString() << ": run tools/regenerate-assets.sh";
    }
    for (const auto& [file, bytes] : committed)
        EXPECT_TRUE(made.count(file)) << file.toStdString() << " is in assets/ but not generated";
}

} // namespace
