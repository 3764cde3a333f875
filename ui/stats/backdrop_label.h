#pragma once

#include "ui/fit/elided_label.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace valdorin::ui {

// A label whose text changes often over a background that does not. It paints a copy of what
// its parent draws behind it, so that a new text repaints the label alone and nothing under it.
// The copy is taken again whenever the parent repaints or the label moves or changes size.
// A text too wide for the label is squeezed to fit, and shown whole as its hint.
class BackdropLabel : public ElidedLabel {
    Q_OBJECT
public:
    explicit BackdropLabel(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watchParent();
    void takeBackdrop();

    QPixmap backdrop_;
    QPointer<QWidget> watched_; // the parent, whose paints renew the copy
    bool taking_ = false;
};

} // namespace valdorin::ui
