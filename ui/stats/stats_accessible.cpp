#include "stats_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSlider>
#include <array>

namespace valdorin::ui {

namespace {

QAccessibleInterface* statisticsFactory(const QString& className, QObject* object) {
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
