#include "savings_captions.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>

namespace valdorin::ui {

namespace {

// The parts of a line of text that runs of two or more spaces separate. (By hand: a regular
// expression would load and compile a whole engine for this one split.)
QStringList partsBetweenGaps(const QString& text) {
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype run = 0;
        while (i + run < text.size() && text.at(i + run).isSpace())
            ++run;
        if (run >= 2) {
            if (!part.isEmpty())
                parts << part;
            part.clear();
            i += run;
        } else {
            part += text.at(i);
            ++i;
        }
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

} // namespace

SavingsCaptions::SavingsCaptions(const QString& text, QSlider* slider, QWidget* parent)
    : QLabel(text, parent), slider_(slider) {}

void SavingsCaptions::paintEvent(QPaintEvent*) {
    const QStringList parts = partsBetweenGaps(text());
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm = fontMetrics();
    for (int i = 0; i < parts.size() && i < 6; ++i) {
        const QRect room = captionRect(fm, parts, i);
        const QString shown = fm.horizontalAdvance(parts[i]) > room.width()
                                  ? fm.elidedText(parts[i], Qt::ElideRight, room.width())
                                  : parts[i];
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

bool SavingsCaptions::event(QEvent* event) {
    // A caption cut short shows whole as the hint of its place.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QStringList parts = partsBetweenGaps(text());
        const QFontMetrics fm = fontMetrics();
        for (int i = 0; i < parts.size() && i < 6; ++i) {
            const QRect room = captionRect(fm, parts, i);
            if (room.contains(help->pos()) && fm.horizontalAdvance(parts[i]) > room.width()) {
                QToolTip::showText(help->globalPos(), parts[i], this, room);
                return true;
            }
        }
    }
    return QLabel::event(event);
}

QRect SavingsCaptions::naturalRect(const QFontMetrics& fm, const QStringList& parts, int i) const {
    const int centre = slider_->x() + handleCentre(kPositions[i]) - x();
    const int w = fm.horizontalAdvance(parts[i]);
    const int left = std::clamp(centre - w / 2, 0, std::max(0, width() - w));
    return QRect(left, 0, w, height());
}

QRect SavingsCaptions::captionRect(const QFontMetrics& fm, const QStringList& parts, int i) const {
    const QRect r = naturalRect(fm, parts, i);
    const auto touches = [&](int j) {
        return j >= 0 && j < std::min<int>(6, int(parts.size())) &&
               r.intersects(naturalRect(fm, parts, j).adjusted(-2, 0, 2, 0));
    };
    if (!touches(i - 1) && !touches(i + 1))
        return r;
    const int centre = slider_->x() + handleCentre(kPositions[i]) - x();
    const int step = handleCentre(1) - handleCentre(0) - 4;
    return QRect(centre - step / 2, 0, step, height()).intersected(rect());
}

int SavingsCaptions::handleCentre(int value) const {
    QStyleOptionSlider opt;
    opt.initFrom(slider_);
    opt.orientation = slider_->orientation();
    opt.minimum = slider_->minimum();
    opt.maximum = slider_->maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.tickPosition = slider_->tickPosition();
    opt.tickInterval = slider_->tickInterval();
    opt.subControls = QStyle::SC_SliderHandle;
    return slider_->style()
        ->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider_)
        .center()
        .x();
}

} // namespace valdorin::ui
