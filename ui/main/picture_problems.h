#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <set>
#include <string>

namespace valdorin::ui {

struct BitmapProblem;

// The lot pictures that could not be shown, each told once. They are told once the command that
// set them has finished, so that it never stops half done; all files that failed meanwhile
// share one error box.
class PictureProblems : public QObject {
public:
    // tell shows the error box of the text.
    PictureProblems(QObject* parent, std::function<void(const std::string&)> tell);
    void report(const std::string& file, const BitmapProblem& problem);

private:
    void tellPending();

    std::function<void(const std::string&)> tell_;
    std::set<std::string> reported_;
    QStringList pending_;
};

} // namespace valdorin::ui
