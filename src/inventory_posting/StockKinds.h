#pragma once

#include "inventory_posting/InventoryKind.h"

#include <QVariantList>

// The stock vouchers as kinds of inventory document, their data alone (their windows:
// StockVouchers.h), for the posting and the reports that tell the store's documents apart.
namespace inventory_posting {

const InventoryKind& StockIssueKind();
const InventoryKind& StockReceiveKind();

// The Types of the store's own documents (the kinds whose store rules say so: the stock
// vouchers), which no party's bill and no invoice report counts; as values to bind.
QVariantList StoreDocumentTypes();

} // namespace inventory_posting
