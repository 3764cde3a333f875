#include "key_value_table.h"

#include <QPainter>

namespace valdorin::ui {

KeyValueTable::KeyValueTable(int rows, QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < rows; ++i)
        rows_.append(QString());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void KeyValueTable::setRowText(int row, const QString& text) {
    if (row < 0 || row >= rows_.size() || rows_[row] == text)
        return;
    rows_[row] = text;
    update();
}

QString KeyValueTable::key(int row) const {
    const QString& t = rows_.value(row);
    const qsizetype eq = t.indexOf(u'=');
    return eq < 0 ? t : t.left(eq);
}

QString KeyValueTable::value(int row) const {
    const QString& t = rows_.value(row);
    const qsizetype eq = t.indexOf(u'=');
    return eq < 0 ? QString() : t.mid(eq + 1);
}

int KeyValueTable::rowHeight() const {
    return fontMetrics().height() + 3;
}

void KeyValueTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The table takes no input, yet its figures must stay as legible as enabled text.
    p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    const QFontMetrics fm = fontMetrics();
    int keyWidth = 0;
    for (int i = 0; i < rows_.size(); ++i)
        keyWidth = std::max(keyWidth, fm.horizontalAdvance(key(i)));
    // The values keep at least a third of the width.
    keyWidth = std::min(keyWidth + 8, width() * 2 / 3);
    const int h = rowHeight();
    for (int i = 0; i < rows_.size(); ++i) {
        const QRect keyCell(2, i * h, keyWidth - 4, h);
        const QRect valueCell(keyWidth + 2, i * h, width() - keyWidth - 4, h);
        p.drawText(keyCell, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(key(i), Qt::ElideRight, keyCell.width()));
        p.drawText(valueCell, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(value(i), Qt::ElideRight, valueCell.width()));
    }
}

} // namespace valdorin::ui
