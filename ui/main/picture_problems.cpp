#include "picture_problems.h"

#include "picture_cache.h"

#include <QTimer>

namespace valdorin::ui {

PictureProblems::PictureProblems(QObject* parent, std::function<void(const std::string&)> tell)
    : QObject(parent), tell_(std::move(tell)) {}

void PictureProblems::report(const std::string& file, const BitmapProblem& problem) {
    if (!reported_.insert(file).second)
        return;
    pending_ << pictureErrorText(file, problem);
    if (pending_.size() == 1)
        QTimer::singleShot(0, this, &PictureProblems::tellPending);
}

void PictureProblems::tellPending() {
    const QString text = pending_.join(QLatin1Char('\n'));
    pending_.clear();
    if (!text.isEmpty())
        tell_(text.toStdString());
}

} // namespace valdorin::ui
