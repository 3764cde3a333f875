#pragma once

#include <QStringList>
#include <QWidget>

namespace valdorin::ui {

// A read-only two-column table: each row is one "key=value" text, split at its first '='.
// No header, border, grid or scroll bars; rows that do not fit are cut off at the bottom.
class KeyValueTable : public QWidget {
    Q_OBJECT
public:
    explicit KeyValueTable(int rows, QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    void setRowText(int row, const QString& text);
    QString rowText(int row) const { return rows_.value(row); }
    QString key(int row) const;
    QString value(int row) const;
    int rowHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList rows_;
};

} // namespace valdorin::ui
