#include "savings_captions.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>
#include <cmath>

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

// The part on two lines, broken at the space that makes the wider line narrowest; a part
// without a space stays on one.
QStringList inTwo(const QFontMetrics& fm, const QString& part) {
    QStringList best{part};
    int bestWidth = fm.horizontalAdvance(part);
    for (qsizetype at = part.indexOf(u' '); at >= 0; at = part.indexOf(u' ', at + 1)) {
        const QString first = part.left(at);
        const QString second = part.mid(at + 1);
        const int widest = std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
        if (widest < bestWidth) {
            bestWidth = widest;
            best = {first, second};
        }
    }
    return best;
}

int widestLine(const QFontMetrics& fm, const QStringList& lines) {
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

} // namespace

SavingsCaptions::SavingsCaptions(const QString& text, QSlider* slider, QLabel* compromise,
                                 QWidget* parent)
    : QLabel(text, parent), slider_(slider), compromise_(compromise) {}

int SavingsCaptions::gap() const {
    // Wider than the runs of one space inside a caption, so that two captions never read as one.
    return 3 * fontMetrics().horizontalAdvance(u' ');
}

int SavingsCaptions::rise() const {
    // At some sizes a face draws the accents of its capitals ("Š", "Ú") above its ascent.
    const QFontMetricsF fm(font(), this);
    return std::max(0, int(std::ceil(-fm.tightBoundingRect(text()).top() - fm.ascent())));
}

int SavingsCaptions::fall() const {
    // A line's baseline lies at the ascent of its line; some faces draw "p" and "y" lower
    // than the rest of that line's height at some sizes.
    const QFontMetrics fm = fontMetrics();
    const QFontMetricsF exact(font(), this);
    return std::max(
        0, int(std::ceil(fm.ascent() + exact.tightBoundingRect(text()).bottom() - fm.height())));
}

int SavingsCaptions::twoLineHeight() const {
    return 2 * fontMetrics().height() + rise() + fall();
}

std::vector<SavingsCaptions::Caption> SavingsCaptions::captions() const {
    const QStringList parts = partsBetweenGaps(text());
    const int n = std::min<int>(int(kPositions.size()), int(parts.size()));
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    const int top = rise();
    const int g = gap();
    std::vector<Caption> shown;
    std::vector<int> widths;
    for (int i = 0; i < n; ++i) {
        shown.push_back({parts[i], {parts[i]}, QRect()});
        widths.push_back(fm.horizontalAdvance(parts[i]));
    }
    // The parts of one side of "Kompromis" (or all of them, without it) between lo and hi.
    const auto place = [&](int first, int last, int lo, int hi) {
        if (first > last)
            return;
        const int gaps = g * (last - first);
        const auto total = [&] {
            int sum = gaps;
            for (int i = first; i <= last; ++i)
                sum += widths[size_t(i)];
            return sum;
        };
        // Too wide for one line each: the widest on two lines, one after another, while the
        // label has the height for them; then, if need be, each cut to its share.
        while (total() > hi - lo && height() >= top + 2 * line) {
            int widest = -1;
            for (int i = first; i <= last; ++i)
                if (shown[size_t(i)].lines.size() == 1 && shown[size_t(i)].text.contains(u' ') &&
                    (widest < 0 || widths[size_t(i)] > widths[size_t(widest)]))
                    widest = i;
            if (widest < 0)
                break;
            shown[size_t(widest)].lines = inTwo(fm, shown[size_t(widest)].text);
            widths[size_t(widest)] = widestLine(fm, shown[size_t(widest)].lines);
        }
        if (const int sum = total() - gaps; total() > hi - lo && sum > 0) {
            for (int i = first; i <= last; ++i) {
                const int room =
                    int(int64_t{std::max(0, hi - lo - gaps)} * widths[size_t(i)] / sum);
                for (QString& l : shown[size_t(i)].lines)
                    l = fm.elidedText(l, Qt::ElideRight, room);
                widths[size_t(i)] = std::min(room, widestLine(fm, shown[size_t(i)].lines));
            }
        }
        // Each centred under its position where it can be; parts that would come too close
        // move apart together, as little as they can (each run of them centred on the mean of
        // their places), inside lo and hi.
        struct Run {
            int first;
            int last;
            int width;
            double start;
        };
        const auto bestStart = [&](int from, int to, int width) {
            double sum = 0;
            int offset = 0;
            for (int k = from; k <= to; ++k) {
                sum += centreOf(kPositions[size_t(k)]) - widths[size_t(k)] / 2.0 - offset;
                offset += widths[size_t(k)] + g;
            }
            return std::clamp(sum / (to - from + 1), double(lo), double(std::max(lo, hi - width)));
        };
        std::vector<Run> runs;
        for (int i = first; i <= last; ++i) {
            Run run{i, i, widths[size_t(i)], bestStart(i, i, widths[size_t(i)])};
            while (!runs.empty() && runs.back().start + runs.back().width + g > run.start) {
                const Run before = runs.back();
                runs.pop_back();
                const int width = before.width + g + run.width;
                run = {before.first, run.last, width, bestStart(before.first, run.last, width)};
            }
            runs.push_back(run);
        }
        for (const Run& run : runs) {
            int x = int(std::floor(run.start));
            for (int k = run.first; k <= run.last; ++k) {
                Caption& c = shown[size_t(k)];
                c.box = QRect(x, top, widths[size_t(k)], int(c.lines.size()) * line);
                x += widths[size_t(k)] + g;
            }
        }
    };
    const QRect middle = compromiseText();
    int split = 0; // the first part right of position 0
    while (split < n && kPositions[size_t(split)] < 0)
        ++split;
    if (middle.isEmpty()) {
        place(0, n - 1, 0, width());
    } else {
        place(0, split - 1, 0, middle.left() - g);
        place(split, n - 1, middle.right() + 1 + g, width());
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
