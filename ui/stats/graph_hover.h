#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace valdorin::ui {

// Resting the pointer over a bar's column of the graph tells that bar's year and value; the
// column counts, so that short and empty bars can be read too. Elsewhere the box's own hint.
// The columns are designed rectangles, drawn at the window's scale: toScaled maps them.
class GraphHover : public QObject {
public:
    GraphHover(QWidget* graph, std::function<QString(int)> barText,
               std::function<QRect(const QRect&)> toScaled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* graph_;
    std::function<QString(int)> barText_;
    std::function<QRect(const QRect&)> toScaled_;
};

} // namespace valdorin::ui
