// The login side numbers the rights objects from the program's menu table, which the menu
// library defines. Test programs of the login link without that library and give their own
// trees, so the table is referred to weakly: it is there exactly when the program has it.
#include "platform/login/RightsObjects.h"

namespace menu {
__attribute__((weak)) const QVector<MenuItem>& mainMenuItems();
} // namespace menu

namespace login {

const QVector<menu::MenuItem>* deliveredMenuItems() {
    if (!&menu::mainMenuItems)
        return nullptr;
    return &menu::mainMenuItems();
}

const QVector<menu::MenuItem>& deliveredMenuTable() {
    static const QVector<menu::MenuItem> none;
    const QVector<menu::MenuItem>* table = deliveredMenuItems();
    return table ? *table : none;
}

} // namespace login
