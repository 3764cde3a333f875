#pragma once

#include <QLabel>
#include <QStringList>
#include <array>

class QSlider;

namespace valdorin::ui {

// The captions under the savings slider: one line of text whose six parts (separated by runs
// of spaces) are each drawn centred under their slider position, so that they line up in any
// font. Position 0 is left to the "Kompromis" label.
class SavingsCaptions : public QLabel {
public:
    SavingsCaptions(const QString& text, QSlider* slider, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    static constexpr std::array<int, 6> kPositions{-3, -2, -1, 1, 2, 3};

    // Where caption i is drawn as designed: centred under its position, inside the label.
    QRect naturalRect(const QFontMetrics& fm, const QStringList& parts, int i) const;
    // Where caption i is drawn: as designed, unless it would run into a neighbour (a small
    // window keeps a legible font); then within the step between two positions, cut short.
    QRect captionRect(const QFontMetrics& fm, const QStringList& parts, int i) const;
    int handleCentre(int value) const;

    QSlider* slider_;
};

} // namespace valdorin::ui
