#pragma once

#include <QObject>

class QMenu;
class QStyle;

namespace valdorin::ui {

// The look of the lot menu's items: a mark beside the checked ones (the types that stand
// somewhere) and nothing, not even an empty box, beside the others. One style for all menus.
QStyle* checkedOnlyMenuStyle();

// Shows the hint of a menu's item beside the menu, level with the item, instead of under the
// pointer, where it would cover the items below. On the right of the menu where the screen has
// room, otherwise on its left.
class HintsBesideMenu : public QObject {
public:
    explicit HintsBesideMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* menu_;
};

} // namespace valdorin::ui
