#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>

namespace valdorin::ui {

class PictureCache;

// One of the 104 lot images: shows its bitmap, or a plain placeholder when the file could not be
// loaded. At the designed size the bitmap is drawn as it is; otherwise a smoothly scaled copy
// (of the sharper "@2x" picture where there are more pixels to fill than the bitmap has), from
// the pictures' cache. A mouse press goes to the handler given.
class LotImage : public QWidget {
    Q_OBJECT
public:
    using PressHandler = std::function<void(LotImage&, QMouseEvent&)>;
    LotImage(QWidget* window, PictureCache& pictures, PressHandler pressed, int col, int row);
    int col() const { return col_; }
    int row() const { return row_; }
    const std::string& pictureFile() const { return file_; }
    bool showsPlaceholder() const { return pixmap_.isNull(); }
    const QPixmap& pixmap() const { return pixmap_; }
    void setPicture(const std::string& file, const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PictureCache& pictures_;
    PressHandler pressed_;
    int col_;
    int row_;
    std::string file_;
    QPixmap pixmap_;
};

} // namespace valdorin::ui
