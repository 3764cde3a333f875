#pragma once

#include <QFrame>
#include <QString>

class QSlider;

namespace valdorin::ui {

// One bar of the statistics graph; a screen reader reads its year and value as its name.
class GraphBar : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// What a screen reader finds in the statistics window besides Qt's own (the tables are Qt's):
// the graph bars as pictures named by their year and value, the savings slider described by
// the caption of its position. Qt builds the accessible objects only while a screen reader is
// active.
void installStatisticsAccessibility();

// The caption under the slider's position, as its description.
void describeSavings(QSlider& slider);

} // namespace valdorin::ui
