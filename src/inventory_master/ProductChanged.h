#pragma once

#include "platform/db/Transaction.h"

#include <QString>
#include <QtGlobal>

namespace inventory_master {

// A product that a window showed and another workstation changed (or deleted) since: found under
// the products' locks, before anything is written. A notice naming the product; nothing of the
// save is written, and the window shows what is stored of the product now (a rate or opening
// window its row, a purchase its lines' sale price).
class ProductChanged : public db::SaveRefused {
public:
    ProductChanged(qint64 productId, const QString& title, bool gone = false);
    qint64 productId() const { return productId_; }

private:
    qint64 productId_;
};

} // namespace inventory_master
