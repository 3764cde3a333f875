#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace valdorin::ui {

// A read-only two-column table: each row is one "key=value" text, split at its first '=', the
// key in the left column and the value in the right. No header, border, grid or scroll bars;
// rows that do not fit are cut off at the bottom. It takes no input (it is disabled), yet its
// figures are drawn as legibly as enabled text.
// In a table too low for its rows with the usual spacing, the rows close up, down to the
// height of a line with its accents; a text cut short shows whole as its hint. A changed figure
// redraws its own cell, and the view hears of it once.
class KeyValueTable : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyValueTable(int rows, QWidget* parent = nullptr);

    int rowCount() const { return int(rows_.size()); }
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
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cells;

    void measureFont();
    void showFiguresLegibly();
    // The key column as wide as the widest key and a little room; the values take the rest.
    void fitColumns();
    // The row height for the rows in use at the current height and font.
    void fitRowHeight();

    QStringList rows_;
    int lineHeight_ = 0;     // of the current font
    int closedUpHeight_ = 0; // the least row height that shows a line whole
    int rowHeight_ = 0;
    Cells* cells_ = nullptr; // the delegate
};

} // namespace valdorin::ui
