#pragma once

#include <QImage>
#include <QString>
#include <thread>

namespace valdorin::ui {

// A picture decoded on a short-lived thread of its own while the caller goes on with other
// work; take() waits for it. The thread ends before take() or the destructor returns, so none
// is left running when anything later might fork.
class PictureAhead {
public:
    explicit PictureAhead(const QString& path);
    ~PictureAhead();
    PictureAhead(const PictureAhead&) = delete;
    PictureAhead& operator=(const PictureAhead&) = delete;

    // The decoded picture (null when it cannot be read); a second call gives a null picture.
    QImage take();

private:
    void finish();

    QImage image_;
    std::thread thread_;
};

} // namespace valdorin::ui
