/*
 * Words the refusal of a save whose product was changed or deleted meanwhile, and keeps the
 * product's id for whoever catches it.
 */
#include "inventory_master/ProductChanged.h"

namespace inventory_master {

// Both wordings hold one %1, so a single arg call after the choice fills either.
ProductChanged::ProductChanged(qint64 productId, const QString& title, bool gone)
    : db::SaveRefused(
          (gone ? QStringLiteral("The Product [ %1 ] No Longer Exists: It Was Deleted From "
                                 "Another Workstation, So Your Change Was Not Saved.")
                : QStringLiteral("The Product [ %1 ] Was Changed On Another Workstation Since It "
                                 "Was Shown, So Your Change Was Not Saved. It Is Shown Now As It "
                                 "Is Stored: Please Enter Your Change Once More."))
              .arg(title.trimmed()),
          Notice),
      productId_(productId) {}

} // namespace inventory_master
