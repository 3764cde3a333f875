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

// A decoded picture as a pixmap in the form the screen draws fastest (its own 32-bit form for
// an opaque picture, even one decoded with an alpha channel): a whole frame draws every lot and
// both strips, and a picture in another form would be converted at every draw.
QPixmap screenPixmap(const QImage& image);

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
