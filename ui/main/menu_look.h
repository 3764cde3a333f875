#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QLabel;
class QMenu;
class QStyle;

namespace valdorin::ui {

// The look of the lot menu's items: a mark beside the checked ones (the types that stand
// somewhere) and nothing, not even an empty box, beside the others. One style for all menus.
QStyle* checkedOnlyMenuStyle();

// Shows the hint of a menu's item beside the menu, level with the item, instead of under the
// pointer, where it would cover the items below. On the right of the menu where the screen has
// room, otherwise on its left. The item chosen with the keyboard shows its hint at once.
// The hint is a tool tip window of its own (Qt's places itself by the pointer), in the tool
// tips' colours and font, which screen readers read as a tool tip. It stays while its item is
// chosen and goes with the menu.
class HintsBesideMenu : public QObject {
public:
    explicit HintsBesideMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the action has no hint of its own.
    bool showHint(QAction* action);
    void hideHint();

    QMenu* menu_;
    QLabel* hint_;
    QAction* hinted_ = nullptr; // whose hint shows
};

} // namespace valdorin::ui
