#include "key_value_table.h"

#include "stats_accessible.h"
#include "ui/fit/design_layout.h"
#include "ui/fit/text_line.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <memory>

namespace valdorin::ui {

namespace {

QStringView keyOf(const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    return eq < 0 ? QStringView(text) : QStringView(text).left(eq);
}

QString valueOf(const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    return eq < 0 ? QString() : text.mid(eq + 1);
}

// A cell's text keeps 2 pixels inside it.
QRect cellRoom(const QRect& cell) {
    return cell.adjusted(2, 0, -2, 0);
}

} // namespace

QString fitToWidth(const QFontMetrics& fm, const QString& text, int width) {
    // Measuring a text costs as much as drawing it: a text too short to reach width even in
    // the font's widest glyphs is not measured.
    if (text.size() * fm.maxWidth() <= width)
        return text;
    return fm.elidedText(text, Qt::ElideRight, width);
}

namespace {

// Draws text in its cell's room as fitToWidth cuts it, left and centred in height. A text that
// fits, as most do, is shaped once for both measuring and drawing (or was shaped when shown, by
// painted), and its line is returned; a text cut short returns none.
std::shared_ptr<const TextLine> drawCut(QPainter& p, const QRect& room, const QString& text,
                                        const QRect& repainted, PaintedLine* painted = nullptr) {
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (TextLine::drawsAsOneLine(text)) {
        auto line = painted ? painted->lineFor(text, p.font())
                            : std::make_shared<const TextLine>(text, p.font(), true);
        if (line->advance() <= room.width()) {
            line->draw(p, room, flags, repainted);
            return line;
        }
    }
    p.drawText(room, flags, fitToWidth(p.fontMetrics(), text, room.width()));
    return nullptr;
}

} // namespace

KeyValueTable::KeyValueTable(int rows, QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < rows; ++i)
        rows_.append(QString());
    keyWidths_.assign(static_cast<size_t>(rows), 0);
    paintedValues_.resize(static_cast<size_t>(rows));
    measureKeys();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void KeyValueTable::setRowText(int row, const QString& text) {
    if (row < 0 || row >= rows_.size() || rows_[row] == text)
        return;
    const bool sameKey = keyOf(rows_[row]) == keyOf(text);
    const bool usedBefore = !rows_[row].isEmpty();
    rows_[row] = text;
    notifyRowChanged(this, row);
    if (usedBefore != !text.isEmpty()) {
        const int before = rowHeight_;
        fitRowHeight();
        if (rowHeight_ != before) {
            update();
            return;
        }
    }
    if (!sameKey) {
        keyWidths_[row] = fontMetrics().horizontalAdvance(keyOf(text).toString());
        const int widest = *std::max_element(keyWidths_.begin(), keyWidths_.end());
        if (widest != widestKey_) {
            // The column boundary moves: every row is drawn anew.
            widestKey_ = widest;
            update();
            return;
        }
    }
    // Most ticks change values only: the key beside them need not be drawn again, nor the
    // value's words that stay as they are. (Compared with the value on the screen: what
    // changed since is repainted already.)
    const int keyWidth = keyColumnWidth();
    QRect cell = valueCell(row, keyWidth);
    if (sameKey && isVisible() && TextLine::drawsAsOneLine(value(row)))
        if (const auto columns = paintedValues_[size_t(row)].changes(value(row), cellRoom(cell),
                                                                     QFont(font(), this))) {
            cell.setLeft(std::max(cell.left(), columns->first));
            cell.setRight(std::min(cell.right(), columns->second));
        }
    if (!cell.isEmpty())
        update(sameKey ? cell : keyCell(row, keyWidth) | cell);
}

QString KeyValueTable::key(int row) const {
    return keyOf(rows_.value(row)).toString();
}

QString KeyValueTable::value(int row) const {
    return valueOf(rows_.value(row));
}

int KeyValueTable::keyColumnWidth() const {
    // The values keep at least a third of the width.
    return std::min(widestKey_ + 8, width() * 2 / 3);
}

// The cells reach from the column boundary to the next; their texts keep 2 pixels inside.
QRect KeyValueTable::keyCell(int row, int keyWidth) const {
    return QRect(0, row * rowHeight_, keyWidth, rowHeight_);
}

QRect KeyValueTable::valueCell(int row, int keyWidth) const {
    return QRect(keyWidth, row * rowHeight_, width() - keyWidth, rowHeight_);
}

int KeyValueTable::rowsInUse() const {
    int used = 0;
    for (int i = 0; i < rows_.size(); ++i)
        if (!rows_[i].isEmpty())
            used = i + 1;
    return used;
}

void KeyValueTable::fitRowHeight() {
    // Three pixels between the lines where the table has the room for them.
    const int used = rowsInUse();
    rowHeight_ = lineHeight_ + 3;
    if (used > 0 && used * rowHeight_ > height())
        rowHeight_ = std::max(closedUpHeight_, height() / used);
}

void KeyValueTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitRowHeight();
}

bool KeyValueTable::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowHeight_ > 0 ? help->pos().y() / rowHeight_ : -1;
        if (row >= 0 && row < rows_.size()) {
            const int keyWidth = keyColumnWidth();
            const QFontMetrics fm = fontMetrics();
            if (fitToWidth(fm, key(row), keyWidth - 4) != key(row) ||
                fitToWidth(fm, value(row), width() - keyWidth - 4) != value(row)) {
                QToolTip::showText(help->globalPos(), key(row) + QStringLiteral("  ") + value(row),
                                   this, QRect(0, row * rowHeight_, width(), rowHeight_));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore(); // the box's hint, as over the rest of the table
        return false;
    }
    return QWidget::event(event);
}

void KeyValueTable::measureKeys() {
    const QFontMetrics fm = fontMetrics();
    lineHeight_ = fm.height();
    closedUpHeight_ = std::min(lineHeight_ + 3, DesignLayout::textLineHeight(fm));
    fitRowHeight();
    for (int i = 0; i < rows_.size(); ++i)
        keyWidths_[i] = fm.horizontalAdvance(key(i));
    widestKey_ = keyWidths_.empty() ? 0 : *std::max_element(keyWidths_.begin(), keyWidths_.end());
}

void KeyValueTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        measureKeys();
        update();
    }
    QWidget::changeEvent(event);
}

void KeyValueTable::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The table takes no input, yet its figures must stay as legible as enabled text.
    p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    const int keyWidth = keyColumnWidth();
    const int h = rowHeight_;
    // Only the cells in the repainted area (which may be cells far apart, of rows that changed
    // in the same frame): each text stays inside its own cell.
    const QRegion& area = event->region();
    const QRect bounds = area.boundingRect();
    const int first = std::max(0, bounds.top() / h);
    const int last = std::min(static_cast<int>(rows_.size()) - 1, bounds.bottom() / h);
    for (int i = first; i <= last; ++i) {
        // Each cell draws the words in its own part of the area.
        const QRect key = keyCell(i, keyWidth);
        if (area.intersects(key))
            drawCut(p, cellRoom(key), this->key(i), (area & key).boundingRect());
        const QRect cell = valueCell(i, keyWidth);
        if (!area.intersects(cell))
            continue;
        PaintedLine& painted = paintedValues_[size_t(i)];
        const QString text = value(i);
        if (auto line = drawCut(p, cellRoom(cell), text, (area & cell).boundingRect(), &painted)) {
            painted.painted(std::move(line), cellRoom(cell));
        } else {
            painted.forget();
            // A value thought to fit repainted only its changed part; cut, it changes all over.
            if (!(QRegion(cell) - area).isEmpty())
                update(cell);
        }
    }
}

} // namespace valdorin::ui
