#include "picture_ahead.h"

#include <utility>

namespace valdorin::ui {

PictureAhead::PictureAhead(const QString& path)
    : thread_([this, path] { image_ = QImage(path); }) {}

PictureAhead::~PictureAhead() {
    finish();
}

void PictureAhead::finish() {
    if (thread_.joinable())
        thread_.join();
}

QImage PictureAhead::take() {
    finish();
    return std::exchange(image_, QImage());
}

} // namespace valdorin::ui
