#pragma once

#include <QWidget>

namespace valdorin::ui {

// A sunken line drawn along the top (horizontal) or left (vertical) edge of its rectangle,
// like a bevel that shows only one side: the axes of the graph.
class BevelLine : public QWidget {
public:
    BevelLine(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
};

} // namespace valdorin::ui
