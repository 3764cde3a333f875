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

// The part on one line where it fits the room, else on two (broken at the space that makes
// the wider line narrowest) where the label has the height for them; a line that still does
// not fit is cut.
QStringList linesIn(const QFontMetrics& fm, const QString& part, int room, bool twoLines) {
    if (fm.horizontalAdvance(part) <= room)
        return {part};
    if (!twoLines)
        return {fm.elidedText(part, Qt::ElideRight, room)};
    QStringList best;
    int bestWidth = -1;
    for (qsizetype at = part.indexOf(u' '); at >= 0; at = part.indexOf(u' ', at + 1)) {
        const QString first = part.left(at);
        const QString second = part.mid(at + 1);
        const int widest = std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
        if (bestWidth < 0 || widest < bestWidth) {
            bestWidth = widest;
            best = {first, second};
        }
    }
    if (best.isEmpty())
        best = {part};
    for (QString& line : best)
        if (fm.horizontalAdvance(line) > room)
            line = fm.elidedText(line, Qt::ElideRight, room);
    return best;
}

} // namespace

SavingsCaptions::SavingsCaptions(const QString& text, QSlider* slider, QLabel* compromise,
                                 QWidget* parent)
    : QLabel(text, parent), slider_(slider), compromise_(compromise) {}

int SavingsCaptions::gap() const {
    return 2 * fontMetrics().horizontalAdvance(u' ');
}

int SavingsCaptions::twoLineHeight() const {
    return 2 * fontMetrics().height();
}

std::vector<SavingsCaptions::Caption> SavingsCaptions::captions() const {
    const QStringList parts = partsBetweenGaps(text());
    const int n = std::min<int>(int(kPositions.size()), int(parts.size()));
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    const int g = gap();
    const QRect middle = compromiseText();
    std::vector<Caption> shown(static_cast<size_t>(n));
    // As designed: each part on one line, centred under its position, inside the label.
    bool apart = true;
    for (int i = 0; i < n; ++i) {
        const int w = fm.horizontalAdvance(parts[i]);
        const int left = std::clamp(centreOf(kPositions[i]) - w / 2, 0, std::max(0, width() - w));
        shown[size_t(i)] = {parts[i], {parts[i]}, QRect(left, 0, w, line)};
        apart =
            apart && w <= width() &&
            !(!middle.isEmpty() && shown[size_t(i)].box.adjusted(-g, 0, g, 0).intersects(middle));
        if (i > 0)
            apart = apart && shown[size_t(i - 1)].box.right() + 1 + g <= left;
    }
    if (apart)
        return shown;
    // Too close: each keeps to its share of the width, from halfway to the position before to
    // halfway to the next (to "Kompromis" beside position 0), less half a gap on either side.
    const bool twoLines = height() >= 2 * line;
    for (int i = 0; i < n; ++i) {
        const int centre = centreOf(kPositions[i]);
        const auto besideMiddle = [&](int a, int b) {
            return !middle.isEmpty() && kPositions[size_t(a)] < 0 && kPositions[size_t(b)] > 0;
        };
        int left = 0;
        int right = width();
        if (i > 0)
            left = besideMiddle(i - 1, i)
                       ? middle.right() + 1 + g
                       : (centreOf(kPositions[i - 1]) + centre) / 2 + (g + 1) / 2;
        if (i + 1 < n)
            right = besideMiddle(i, i + 1) ? middle.left() - g
                                           : (centre + centreOf(kPositions[i + 1])) / 2 - g / 2;
        const int room = std::max(0, right - left);
        Caption& c = shown[size_t(i)];
        c.lines = linesIn(fm, parts[i], room, twoLines);
        int widest = 0;
        for (const QString& l : c.lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        widest = std::min(widest, room);
        const int boxLeft = std::clamp(centre - widest / 2, left, std::max(left, right - widest));
        c.box = QRect(boxLeft, 0, widest, int(c.lines.size()) * line);
    }
    return shown;
}

void SavingsCaptions::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int line = fontMetrics().height();
    for (const Caption& c : captions())
        for (int k = 0; k < c.lines.size(); ++k)
            p.drawText(QRect(c.box.left(), c.box.top() + k * line, c.box.width(), line),
                       Qt::AlignHCenter | Qt::AlignVCenter, c.lines[k]);
}

bool SavingsCaptions::event(QEvent* event) {
    // A caption cut short shows whole as the hint of its place.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const Caption& c : captions()) {
            if (c.box.contains(help->pos()) && c.lines.join(u' ') != c.text) {
                QToolTip::showText(help->globalPos(), c.text, this, c.box);
                return true;
            }
        }
    }
    return QLabel::event(event);
}

int SavingsCaptions::centreOf(int position) const {
    return slider_->x() + handleCentre(position) - x();
}

QRect SavingsCaptions::compromiseText() const {
    if (!compromise_ || compromise_->isHidden() || compromise_->parentWidget() != parentWidget())
        return QRect();
    const QRect r = compromise_->geometry();
    const int w = compromise_->fontMetrics().horizontalAdvance(compromise_->text());
    return QRect(r.center().x() - w / 2 - x(), 0, w, height());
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
