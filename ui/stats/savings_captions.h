#pragma once

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <array>
#include <vector>

class QSlider;

namespace valdorin::ui {

// The captions under the savings slider: one line of text whose six parts (separated by runs
// of spaces) are each drawn centred under their slider position, so that they line up in any
// font. Position 0 is left to the "Kompromis" label. Where the parts, centred, would come
// closer than a gap (a small window keeps a legible font), they move apart as little as they
// can; where a side of "Kompromis" is too narrow for them, the widest go on two lines; only a
// part that does not fit even so is cut, and shows whole as the hint of its place.
class SavingsCaptions : public QLabel {
public:
    SavingsCaptions(const QString& text, QSlider* slider, QLabel* compromise, QWidget* parent);

    struct Caption {
        QString text;      // the part as written
        QStringList lines; // as drawn: one or two lines, cut short where they do not fit
        QRect box;         // where their lines are drawn, in this label
    };
    // Where each part is drawn at the label's size and font.
    std::vector<Caption> captions() const;
    // The least room kept between two captions, and between them and "Kompromis".
    int gap() const;
    // The height that shows two lines, accents and descenders whole.
    int twoLineHeight() const;
    // How far the captions' letters reach above the font's ascent: the lines start that far
    // down, so that no accent is cut.
    int rise() const;
    // How far their descenders reach below a line's height.
    int fall() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    static constexpr std::array<int, 6> kPositions{-3, -2, -1, 1, 2, 3};

    int handleCentre(int value) const;
    // The centre of a position's handle, in this label.
    int centreOf(int position) const;
    // Where "Kompromis" shows its text, in this label.
    QRect compromiseText() const;

    QSlider* slider_;
    QPointer<QLabel> compromise_;
};

} // namespace valdorin::ui
