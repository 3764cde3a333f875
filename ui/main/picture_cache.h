#pragma once

#include <QPixmap>
#include <QString>
#include <string>
#include <unordered_map>

namespace valdorin::ui {

// Why a lot picture cannot be shown; empty when it can.
struct BitmapProblem {
    QString reason; // Czech, completes "Obrázek „file“ …"
    bool ok() const { return reason.isEmpty(); }
};

// Checks a Windows bitmap before Qt decodes it: Qt shows a truncated bitmap without complaint,
// so the header's own sizes are compared with the file's length here.
BitmapProblem checkBitmap(const QString& path);

// A decoded picture as a pixmap in as few bytes as draw the same pixels: an opaque picture keeps
// its palette when it has one and is held in 24 bits otherwise (Qt's own form would take 32),
// one with transparency stays as Qt converts it. Lots and strips are drawn only when they change
// or are exposed, so the slower drawing of these forms costs nothing per tick.
QPixmap compactPixmap(const QImage& image);
// The picture to scale smoothly: Qt smooths only 32-bit pictures with its own filter (others it
// draws scaled), so a compact one is widened first and scales exactly as it always did.
QImage scalable(const QImage& image);

// The lot pictures, each file decoded once and shared by every lot that shows it.
class PictureCache {
public:
    // The decoded picture, or a null pixmap with problem set.
    QPixmap picture(const std::string& file, BitmapProblem* problem = nullptr);
    bool available(const std::string& file);
    // Number of files decoded so far.
    size_t decodedCount() const { return pictures_.size(); }

    // The picture of a file (whose bitmap is given) to draw over size logical pixels at a device
    // pixel ratio: the bitmap smoothly scaled, or, where it has fewer pixels than are to be
    // filled, the "@2x" picture beside it ("budovy/a11@2x.png" for "budovy/a11.bmp") when that
    // can be read. Each size is scaled once.
    QPixmap scaled(const std::string& file, const QPixmap& bitmap, QSize size, qreal dpr);

private:
    const QPixmap& doubled(const std::string& file);

    std::unordered_map<std::string, QPixmap> pictures_;
    std::unordered_map<std::string, QPixmap> doubled_; // null: no @2x picture
    std::unordered_map<std::string, QPixmap> scaled_;
};

// The "@2x" file beside a picture file: "budovy/a11.bmp" gives "budovy/a11@2x.png".
std::string doubledFile(const std::string& file);

// The error text for a picture file that cannot be shown.
QString pictureErrorText(const std::string& file, const BitmapProblem& problem);

} // namespace valdorin::ui
