#pragma once

#include "ui/fit/painted_line.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QFontMetrics;

namespace valdorin::ui {

// The text as Qt's elision at the right shows it in width pixels: cut, with an ellipsis, where
// it does not fit.
QString fitToWidth(const QFontMetrics& fm, const QString& text, int width);

// A read-only two-column table: each row is one "key=value" text, split at its first '='.
// No header, border, grid or scroll bars; rows that do not fit are cut off at the bottom.
// A changed value repaints its own cell only, from where it starts to look different; a changed
// key its row, unless it moves the column boundary.
// In a table too low for its rows with the usual spacing, the rows close up, down to the
// height of a line with its accents; a text cut short shows whole as the hint of its row.
class KeyValueTable : public QWidget {
    Q_OBJECT
public:
    explicit KeyValueTable(int rows, QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    void setRowText(int row, const QString& text);
    QString rowText(int row) const { return rows_.value(row); }
    QString key(int row) const;
    QString value(int row) const;
    int rowHeight() const { return rowHeight_; }
    // The rows up to the last one that holds a text.
    int rowsInUse() const;
    // The height that shows the rows in use with their lines closed up.
    int closedUpHeight() const { return rowsInUse() * closedUpHeight_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int keyColumnWidth() const;
    QRect keyCell(int row, int keyWidth) const;
    QRect valueCell(int row, int keyWidth) const;
    void measureKeys();
    // The row height for the rows in use at the current height and font.
    void fitRowHeight();

    QStringList rows_;
    // Each row's value as last painted, so that a new value repaints from where it changes.
    std::vector<PaintedLine> paintedValues_;
    // The width of each row's key in the current font, and the widest of them. (A font's
    // metrics cost more to look up than a row costs to paint.)
    std::vector<int> keyWidths_;
    int widestKey_ = 0;
    int lineHeight_ = 0;     // of the current font
    int closedUpHeight_ = 0; // the least row height that shows a line whole
    int rowHeight_ = 0;
};

} // namespace valdorin::ui
