#include "stats_accessible.h"

#include "key_value_table.h"

#include "ui/fit/painted_items_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QSlider>
#include <array>

namespace valdorin::ui {

namespace {

// A row of a table: "key: value", read-only.
class RowAccessible : public PaintedItemAccessible {
public:
    RowAccessible(KeyValueTable* table, int row) : PaintedItemAccessible(table, row) {}

    bool isValid() const override { return table() && index() < table()->rowCount(); }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !table())
            return QString();
        // The indents and the spaces that keep a value clear of its key are not read out.
        QString key = table()->key(index()).trimmed();
        key.remove(QStringLiteral("» "));
        const QString value = table()->value(index()).trimmed();
        return value.isEmpty() ? key : key + QStringLiteral(": ") + value;
    }
    QRect rect() const override {
        if (!table())
            return {};
        const int h = table()->rowHeight();
        const QPoint topLeft = table()->mapToGlobal(QPoint(0, index() * h));
        return QRect(topLeft, QSize(table()->width(), h));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !table() || !table()->isVisible();
        return s;
    }

private:
    KeyValueTable* table() const { return static_cast<KeyValueTable*>(owner()); }
};

// A table is a list of its rows. It takes no input, yet its figures are no less there to be
// read: it is not reported as disabled.
class TableAccessible : public QAccessibleWidget {
public:
    explicit TableAccessible(KeyValueTable* table) : QAccessibleWidget(table, QAccessible::List) {}

    int childCount() const override { return table()->rowCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        return rows_.item(index, [&] { return new RowAccessible(table(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return rows_.indexOf(child);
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
    mutable PaintedItems rows_;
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
