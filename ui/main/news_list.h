#pragma once

#include <QObject>
#include <array>
#include <string>

class QListWidget;
class QWidget;

namespace valdorin::ui {

class DesignLayout;

// The news list of the main window ("posta"): the game's four latest lines, newest on top. It
// shows no hint, not even the window's; only a line cut short in a small window shows its whole
// text.
class NewsList : public QObject {
public:
    explicit NewsList(QWidget* window);
    QListWidget* list() const { return list_; }
    // Only lines whose text changed are repainted; a new top line is told to a screen reader.
    void show(const std::array<std::string, 4>& lines);
    // Each line at least as high as its text, accents included, at the layout's scale s (just
    // changed or not): where four such lines need more room than the scaled design gives, the
    // list grows down over the town strip (never as far as the lots).
    void fitLines(const DesignLayout& layout, double s, bool changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    std::array<std::string, 4> shown_;
};

} // namespace valdorin::ui
