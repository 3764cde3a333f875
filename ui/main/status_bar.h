#pragma once

#include "ui/fit/elided_label.h"

#include <QWidget>
#include <array>

namespace valdorin::ui {

// The status bar: four panels of 300 pixels; a click anywhere shows the statistics.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    ElidedLabel* panel(int i) const { return panels_[i]; }
    // Makes the panels paint their own background, the window's colour, when nothing else of
    // the window lies under the status bar; to be called whenever the window's controls move.
    void fitPanelsToWhatLiesBehind();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<ElidedLabel*, 4> panels_{};
};

} // namespace valdorin::ui
