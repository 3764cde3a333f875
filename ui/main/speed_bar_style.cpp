#include "speed_bar_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace valdorin::ui {

namespace {

class SpeedBarStyle : public QProxyStyle {
public:
    // Without a page the thumb takes its smallest length, which is set below: the same
    // geometry for drawing, hit tests and dragging.
    static QStyleOptionSlider withoutPage(const QStyleOptionComplex* option) {
        QStyleOptionSlider bar = *qstyleoption_cast<const QStyleOptionSlider*>(option);
        bar.pageStep = 0;
        return bar;
    }
    static bool isBar(ComplexControl control, const QStyleOptionComplex* option) {
        return control == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin && option) {
            // A thumb a little wider than the bar is high.
            const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
            const bool across = bar && bar->orientation == Qt::Horizontal;
            const int thickness = across ? option->rect.height() : option->rect.width();
            return thickness * 5 / 4;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (!isBar(control, option))
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QStyleOptionSlider bar = withoutPage(option);
        return QProxyStyle::subControlRect(control, &bar, sub, widget);
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& pos, const QWidget* widget) const override {
        if (!isBar(control, option))
            return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
        const QStyleOptionSlider bar = withoutPage(option);
        return QProxyStyle::hitTestComplexControl(control, &bar, pos, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (!isBar(control, option)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QStyleOptionSlider bar = withoutPage(option);
        QProxyStyle::drawComplexControl(control, &bar, painter, widget);
        const QRect thumb = subControlRect(control, &bar, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty())
            return;
        const bool enabled = option->state.testFlag(State_Enabled);
        const QPalette& pal = option->palette;
        painter->save();
        painter->setPen(
            pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Shadow));
        painter->setBrush(enabled ? pal.color(QPalette::Active, QPalette::Highlight)
                                  : pal.color(QPalette::Disabled, QPalette::Mid));
        painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

QStyle* speedBarStyle() {
    // Owned by the application, so that it outlives the scroll bar that uses it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new SpeedBarStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace valdorin::ui
