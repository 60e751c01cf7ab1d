#pragma once

#include "inventory_posting/InventoryKind.h"

// The stock vouchers as kinds of inventory document, their data alone (their windows:
// StockVouchers.h), for the posting that tells the two apart.
namespace inventory_posting {

const InventoryKind& StockIssueKind();
const InventoryKind& StockReceiveKind();

} // namespace inventory_posting
