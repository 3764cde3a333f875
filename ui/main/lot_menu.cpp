#include "lot_menu.h"

#include "menu_look.h"
#include "stored_pictures.h"

#include "model/building_facts.h"

#include "ui/help/help_topics.h"

#include <QAction>
#include <QMenu>

namespace valdorin::ui {

LotMenu::LotMenu(QWidget* window, BuildHandler build, DemolishHandler demolish)
    : QObject(window), window_(window), font_(window->font()), build_(std::move(build)),
      demolishHandler_(std::move(demolish)) {}

void LotMenu::build() {
    QWidget* window = window_;
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("pravymenu"));
    menu_->setFont(font_);
    menu_->setToolTipsVisible(true);
    menu_->setStyle(checkedOnlyMenuStyle());
    new HintsBesideMenu(menu_);
    // F1 on the open menu explains the buildings.
    menu_->setProperty("helpKeyword", QLatin1String(kHelpBuildings));
    const auto cats = categories();
    for (int c = 0; c < static_cast<int>(cats.size()); ++c) {
        const CategoryEntry& category = cats[c];
        QMenu* sub = menu_->addMenu(QString::fromUtf8(category.caption));
        sub->setObjectName(QString::fromLatin1(category.component));
        sub->setFont(font_);
        sub->setToolTipsVisible(true);
        sub->setStyle(checkedOnlyMenuStyle());
        new HintsBesideMenu(sub);
        sub->menuAction()->setObjectName(QString::fromLatin1(category.component));
        sub->menuAction()->setToolTip(QString::fromUtf8(category.hint));
        for (int i = 0; i < static_cast<int>(category.items.size()); ++i) {
            const CatalogueEntry& entry = category.items[i];
            QAction* action = sub->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QString::fromLatin1(entry.code));
            // The hint names the building and tells what it does, before the player builds it.
            action->setToolTip(QString::fromStdString(buildingHint(entry)));
            action->setCheckable(true);
            action->setChecked(checked_[flatIndex(c, i)]);
            connect(action, &QAction::triggered, this,
                    [this, c, i] { build_(lot_, Building{c, i}); });
            buildingActions_[flatIndex(c, i)] = action;
        }
    }
    // Del chooses the item while the menu is open (see deletePressed); a real shortcut would
    // act with the menu closed too.
    demolish_ =
        menu_->addAction(QString::fromUtf8(kDemolishItem.caption) + QStringLiteral("\tDel"));
    demolish_->setObjectName(QString::fromLatin1(kDemolishItem.component));
    demolish_->setToolTip(QString::fromUtf8(kDemolishItem.hint));
    connect(demolish_, &QAction::triggered, this, [this] { demolishHandler_(lot_); });
    if (iconsShown_)
        showIcons();
}

QMenu* LotMenu::menu() {
    if (!menu_)
        build();
    return menu_;
}

QAction* LotMenu::buildingAction(int category, int item) {
    const int index = flatIndex(category, item);
    if (index < 0)
        return nullptr;
    menu();
    return buildingActions_[index];
}

QAction* LotMenu::demolishAction() {
    menu();
    return demolish_;
}

void LotMenu::open(Lot lot, QPoint at) {
    lot_ = lot;
    menu()->popup(at);
}

void LotMenu::close() {
    if (menu_)
        menu_->close();
}

bool LotMenu::contains(const QObject* object) const {
    if (!menu_)
        return false;
    for (; object; object = object->parent())
        if (object == menu_)
            return true;
    return false;
}

bool LotMenu::deletePressed(QWidget* receiver) {
    if (!contains(receiver) || !receiver->isVisible())
        return false;
    for (QObject* o = receiver; o; o = o->parent()) {
        if (auto* menu = qobject_cast<QMenu*>(o))
            menu->close();
        if (o == menu_)
            break;
    }
    demolish_->trigger();
    return true;
}

void LotMenu::showChecked(int category, int item, bool checked) {
    const int index = flatIndex(category, item);
    if (index < 0)
        return;
    checked_[index] = checked;
    if (menu_)
        buildingActions_[index]->setChecked(checked);
}

void LotMenu::showIcons() {
    iconsShown_ = true;
    if (!menu_)
        return;
    // The menu holds the submenus of the categories in their order, then "Zbourat".
    const QList<QAction*> entries = menu_->actions();
    const auto cats = categories();
    for (size_t c = 0; c < cats.size(); ++c)
        entries[qsizetype(c)]->setIcon(storedIcon(menuPicture(cats[c].icon)));
    demolish_->setIcon(storedIcon(menuPicture(kDemolishItem.icon)));
}

} // namespace valdorin::ui
