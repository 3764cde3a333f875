#include "key_value_table.h"

#include "ui/fit/cut_short_hint.h"
#include "ui/fit/design_layout.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace valdorin::ui {

namespace {

QString keyOf(const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    return eq < 0 ? text : text.left(eq);
}

QString valueOf(const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    return eq < 0 ? QString() : text.mid(eq + 1);
}

// What a screen reader reads: the indents, the marks before them and the spaces that keep a
// value clear of its key are not read out.
QString spoken(const QString& text) {
    QString s = text.trimmed();
    s.remove(QStringLiteral("» "));
    return s;
}

// A row that tells a screen reader its cells as spoken. Read from the shown text when asked, so
// that a new figure changes one piece of data, and the view hears of it once.
class Row : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QVariant data(int column, int role) const override {
        if (role != Qt::AccessibleTextRole)
            return QTreeWidgetItem::data(column, role);
        const QString shown = text(column);
        const QString speak = spoken(shown);
        return speak == shown ? QVariant() : QVariant(speak);
    }
};

} // namespace

// Draws a cell as the style's item view does for an item that is one line of text: the style's
// panel, then the text at its baseline in the colour of the option's palette, squeezed with an
// ellipsis where it is wider than the room beside the margins. The text's fit is measured once
// for each text, width and font, not at every paint: Qt's own item drawing lays the text out in
// lines and measures it at every paint, which costs more than the drawing of its glyphs.
// Only the cells that show some of what is being painted are drawn: for an update of several rows
// the view asks for every cell of each row, and a changed figure then draws its own cell, not the
// key beside it, whose pixels would be clipped away.
class KeyValueTable::Cells : public CutShortHint {
public:
    explicit Cells(QObject* parent) : CutShortHint(true, parent) {}
    // The region of the paint under way, in the viewport; none outside a paint: every cell.
    const QRegion* painting = nullptr;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (painting && !painting->intersects(option.rect))
            return;
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
        if (item.text.isEmpty())
            return;
        const QRect room = roomOf(item, style);
        const Fit& fit = fitOf(item, index, room.width());
        QPalette::ColorGroup group =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = item.state & QStyle::State_Selected;
        painter->setPen(
            item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(item.font);
        const QRect line = QStyle::alignedRect(item.direction, item.displayAlignment,
                                               QSize(fit.advance, item.fontMetrics.height()), room);
        painter->drawText(QPoint(line.left(), line.top() + item.fontMetrics.ascent()), fit.shown);
    }

    bool cutShort(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (item.text.isEmpty())
            return false;
        const QWidget* widget = item.widget;
        const int width = roomOf(item, widget ? widget->style() : QApplication::style()).width();
        return fitOf(item, index, width).shown != item.text;
    }

private:
    struct Fit {
        QString text;
        QFont font;
        int width = -1;
        QString shown; // the text, or as much of it as fits with the ellipsis
        int advance = 0;
    };

    // The room the style lays an item's text out in: the cell less a margin at either side.
    static QRect roomOf(const QStyleOptionViewItem& item, const QStyle* style) {
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
        return item.rect.adjusted(margin, 0, -margin, 0);
    }

    const Fit& fitOf(const QStyleOptionViewItem& item, const QModelIndex& index, int width) const {
        const size_t at = size_t(index.row()) * 2 + size_t(std::min(index.column(), 1));
        if (fits_.size() <= at)
            fits_.resize(at + 1);
        Fit& fit = fits_[at];
        if (fit.width == width && fit.text == item.text && fit.font == item.font)
            return fit;
        fit.text = item.text;
        fit.font = item.font;
        fit.width = width;
        fit.advance = item.fontMetrics.horizontalAdvance(item.text);
        fit.shown = item.text;
        if (fit.advance > width) {
            fit.shown = item.fontMetrics.elidedText(item.text, item.textElideMode, width);
            fit.advance = item.fontMetrics.horizontalAdvance(fit.shown);
        }
        return fit;
    }

    mutable std::vector<Fit> fits_; // by row, key and value
};

KeyValueTable::KeyValueTable(int rows, QWidget* parent) : QTreeWidget(parent) {
    for (int i = 0; i < rows; ++i)
        rows_.append(QString());
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    cells_ = new Cells(this);
    setItemDelegate(cells_); // the hint elsewhere is the group box's
    header()->setStretchLastSection(true);
    viewport()->setBackgroundRole(QPalette::Button); // on the window's colour
    showFiguresLegibly();
    for (int r = 0; r < rows; ++r)
        new Row(this);
    measureFont();
}

void KeyValueTable::setRowText(int row, const QString& text) {
    if (row < 0 || row >= rows_.size() || rows_[row] == text)
        return;
    const QString key = keyOf(text);
    const bool newKey = keyOf(rows_[row]) != key;
    const bool usedBefore = !rows_[row].isEmpty();
    rows_[row] = text;
    QTreeWidgetItem* shown = topLevelItem(row);
    if (newKey)
        shown->setText(0, key);
    const QString value = valueOf(text);
    if (shown->text(1) != value)
        shown->setText(1, value);
    if (newKey)
        fitColumns();
    if (usedBefore != !text.isEmpty())
        fitRowHeight();
}

QString KeyValueTable::key(int row) const {
    return keyOf(rows_.value(row));
}

QString KeyValueTable::value(int row) const {
    return valueOf(rows_.value(row));
}

int KeyValueTable::rowsInUse() const {
    int used = 0;
    for (int i = 0; i < rows_.size(); ++i)
        if (!rows_[i].isEmpty())
            used = i + 1;
    return used;
}

void KeyValueTable::fitColumns() {
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    int widestValue = 0;
    for (const QString& row : rows_) {
        widest = std::max(widest, fm.horizontalAdvance(keyOf(row)));
        widestValue = std::max(widestValue, fm.horizontalAdvance(valueOf(row)));
    }
    // The values keep the room they need, or a third of the width where they need more.
    const int keys = std::min(widest + 8, width() - std::min(widestValue + 8, width() / 3));
    if (columnWidth(0) != keys)
        header()->resizeSection(0, keys);
}

void KeyValueTable::fitRowHeight() {
    // Three pixels between the lines where the table has the room for them.
    const int used = rowsInUse();
    int h = lineHeight_ + 3;
    if (used > 0 && used * h > height())
        h = std::max(closedUpHeight_, height() / used);
    if (h == rowHeight_)
        return;
    rowHeight_ = h;
    // Every cell has its size: a new figure is not measured for the row's height.
    for (int r = 0; r < topLevelItemCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            topLevelItem(r)->setSizeHint(c, QSize(0, h));
}

void KeyValueTable::measureFont() {
    const QFontMetrics fm = fontMetrics();
    lineHeight_ = fm.height();
    closedUpHeight_ = std::min(lineHeight_ + 3, DesignLayout::textLineHeight(fm));
    fitRowHeight();
    fitColumns();
}

void KeyValueTable::paintEvent(QPaintEvent* event) {
    cells_->painting = &event->region();
    QTreeWidget::paintEvent(event);
    cells_->painting = nullptr;
}

void KeyValueTable::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    fitRowHeight();
    fitColumns();
}

void KeyValueTable::showFiguresLegibly() {
    // The table takes no input, yet its figures are drawn in the colour of enabled text.
    const QColor text = palette().color(QPalette::Active, QPalette::ButtonText);
    if (palette().color(QPalette::Disabled, QPalette::Text) == text)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, text);
    setPalette(colours);
}

void KeyValueTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        measureFont();
    // A new palette or style (the desktop's colours changed): the figures follow it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        showFiguresLegibly();
    QTreeWidget::changeEvent(event);
}

} // namespace valdorin::ui
