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

// The lot pictures, each file decoded once and shared by every lot that shows it.
class PictureCache {
public:
    // The decoded picture, or a null pixmap with problem set.
    QPixmap picture(const std::string& file, BitmapProblem* problem = nullptr);
    bool available(const std::string& file);
    // Number of files decoded so far.
    size_t decodedCount() const { return pictures_.size(); }

private:
    std::unordered_map<std::string, QPixmap> pictures_;
};

// The error text for a picture file that cannot be shown.
QString pictureErrorText(const std::string& file, const BitmapProblem& problem);

} // namespace valdorin::ui
