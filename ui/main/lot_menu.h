#pragma once

#include "model/catalogue.h"
#include "model/types.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace valdorin::ui {

// The building menu of a lot ("pravymenu"): a submenu per category of the catalogue, an item
// per building with its check mark and hint, then "Zbourat". A choice belongs to the lot the
// menu was opened on, wherever an event has moved the selection meanwhile. The menu is built
// when it is first wanted (opened, or asked for): until then it takes no memory, and the check
// marks and icons it is told wait for it.
class LotMenu : public QObject {
public:
    using BuildHandler = std::function<void(Lot, Building)>;
    using DemolishHandler = std::function<void(Lot)>;
    LotMenu(QWidget* window, BuildHandler build, DemolishHandler demolish);

    QMenu* menu();
    QAction* buildingAction(int category, int item);
    QAction* demolishAction();
    // The lot the menu was last opened on; (-1, -1) before.
    Lot lot() const { return lot_; }

    // Opens the menu at (global) at for lot.
    void open(Lot lot, QPoint at);
    void close();
    // Whether object is the menu or one of its submenus, each a window of its own.
    bool contains(const QObject* object) const;
    // Del on the open menu (receiver: the menu that has the keyboard) chooses "Zbourat", as the
    // menu shows: where the desktop takes Alt+click for itself, the menu is the way to
    // demolish. The menus close first, as for a click. True when the key is taken.
    bool deletePressed(QWidget* receiver);
    void showChecked(int category, int item, bool checked);
    // The category and "Zbourat" icons, from the pictures stored with the window.
    void showIcons();

private:
    void build();

    QWidget* window_;
    QFont font_; // the window's as designed
    BuildHandler build_;
    DemolishHandler demolishHandler_;
    QMenu* menu_ = nullptr;
    std::array<QAction*, kBuildingCount> buildingActions_{};
    std::array<bool, kBuildingCount> checked_{};
    bool iconsShown_ = false;
    QAction* demolish_ = nullptr;
    Lot lot_{-1, -1};
};

} // namespace valdorin::ui
