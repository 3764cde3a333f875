/*
 * Qt's accessibility cache holds the item objects; the list keeps only their ids, each in the slot
 * of its item's index.
 */
#include "painted_items_accessible.h"

namespace valdorin::ui {

QWindow* PaintedItemAccessible::window() const {
    const QAccessibleInterface* list = parent();
    return list ? list->window() : nullptr;
}

QAccessibleInterface* PaintedItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(owner_.data());
}

PaintedItems::~PaintedItems() {
    for (QAccessible::Id id : ids_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* PaintedItems::item(int index,
                                         const std::function<QAccessibleInterface*()>& make) {
    if (index < 0)
        return nullptr;
    // Items may be asked for in any order: asking for 5 first makes six slots, where 0 means not
    // made yet.
    if (ids_.size() <= size_t(index))
        ids_.resize(size_t(index) + 1, 0);
    QAccessible::Id& id = ids_[size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(make());
    return QAccessible::accessibleInterface(id);
}

int PaintedItems::indexOf(const QAccessibleInterface* item) const {
    // Compares addresses and skips slots still at 0, so an interface made elsewhere gives -1.
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == item)
            return int(i);
    return -1;
}

} // namespace valdorin::ui
