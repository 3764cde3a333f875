#include "stats_accessible.h"

#include "key_value_table.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QPointer>
#include <QSlider>
#include <array>

namespace valdorin::ui {

namespace {

// A row of a table: "key: value", read-only.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(KeyValueTable* table, int row) : table_(table), row_(row) {}

    bool isValid() const override { return table_ && row_ < table_->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(table_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !table_)
            return QString();
        // The indents and the spaces that keep a value clear of its key are not read out.
        QString key = table_->key(row_).trimmed();
        key.remove(QStringLiteral("» "));
        const QString value = table_->value(row_).trimmed();
        return value.isEmpty() ? key : key + QStringLiteral(": ") + value;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!table_)
            return {};
        const int h = table_->rowHeight();
        const QPoint topLeft = table_->mapToGlobal(QPoint(0, row_ * h));
        return QRect(topLeft, QSize(table_->width(), h));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !table_ || !table_->isVisible();
        return s;
    }

private:
    QPointer<KeyValueTable> table_;
    int row_;
};

// A table is a list of its rows. It takes no input, yet its figures are no less there to be
// read: it is not reported as disabled.
class TableAccessible : public QAccessibleWidget {
public:
    explicit TableAccessible(KeyValueTable* table) : QAccessibleWidget(table, QAccessible::List) {}
    ~TableAccessible() override {
        for (QAccessible::Id id : rows_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return table()->rowCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (rows_.size() <= size_t(index))
            rows_.resize(size_t(index) + 1, 0);
        if (!rows_[size_t(index)])
            rows_[size_t(index)] =
                QAccessible::registerAccessibleInterface(new RowAccessible(table(), index));
        return QAccessible::accessibleInterface(rows_[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i] && QAccessible::accessibleInterface(rows_[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = table()->mapFromGlobal(QPoint(x, y));
        if (!table()->rect().contains(local) || table()->rowHeight() <= 0)
            return nullptr;
        return child(local.y() / table()->rowHeight());
    }
    QString text(QAccessible::Text t) const override {
        // Named after its group box: "Finance", "Obyvatelstvo a práce", "Popularita".
        if (t == QAccessible::Name)
            if (const auto* box = qobject_cast<const QGroupBox*>(table()->parentWidget()))
                return box->title();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = false;
        s.readOnly = true;
        return s;
    }

private:
    KeyValueTable* table() const { return static_cast<KeyValueTable*>(widget()); }
    mutable std::vector<QAccessible::Id> rows_;
};

QAccessibleInterface* statisticsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("valdorin::ui::KeyValueTable"))
        return new TableAccessible(static_cast<KeyValueTable*>(object));
    if (className == QLatin1String("valdorin::ui::GraphBar"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installStatisticsAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(statisticsFactory);
}

void notifyRowChanged(KeyValueTable* table, int row) {
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
    if (QAccessibleInterface* rowIface = iface ? iface->child(row) : nullptr) {
        QAccessibleEvent event(rowIface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void describeSavings(QSlider& slider) {
    static constexpr std::array<const char*, 7> captions{
        "Šetřit všude!",       "Šetřit, kde se dá", "Myslet na úspory", "Kompromis",
        "Úspory nejsou třeba", "Bereme kvalitu",    "Maximální luxus!"};
    const int index = slider.value() - slider.minimum();
    if (index < 0 || index >= int(captions.size()))
        return;
    const QString caption = QString::fromUtf8(captions[size_t(index)]);
    if (slider.accessibleDescription() != caption)
        slider.setAccessibleDescription(caption);
}

} // namespace valdorin::ui
