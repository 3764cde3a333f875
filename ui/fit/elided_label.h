#pragma once

#include <QLabel>

namespace valdorin::ui {

// A one-line label that, when its text is wider than its room, shows it cut with an ellipsis
// and offers the whole text as its hint. A text that fits is drawn exactly as a plain label
// draws it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    // True when the text, as last painted or measured, did not fit.
    bool elided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
};

} // namespace valdorin::ui
