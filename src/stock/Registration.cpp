/*
 * Pairs each stock window's name with a lambda that builds a new instance per call; the two
 * last-rate windows share one class and differ by the LastRateKind passed in.
 */
#include "stock/Registration.h"

#include "frame/WindowRegistry.h"
#include "stock/ProductLastRateForm.h"
#include "stock/frm_ProductOrderInfo.h"
#include "stock/frm_ProductRatesInfo.h"
#include "stock/frm_ProductRatesInfo2.h"
#include "stock/frm_StockOpening.h"

namespace stock {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_StockOpening"),
                          [] { return new frm_StockOpening(); });
    frame::RegisterWindow(QStringLiteral("frm_ProductOrderInfo"),
                          [] { return new frm_ProductOrderInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_ProductRatesInfo"),
                          [] { return new frm_ProductRatesInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_ProductRatesInfo2"),
                          [] { return new frm_ProductRatesInfo2(); });
    // The lambda copies the pointer, so it doesn't depend on the loop variable, but the form keeps
    // a reference to the kind: both kinds must outlive the lambdas and every form built.
    for (const LastRateKind* kind : {&LastSalesKind(), &LastPurchaseKind()})
        frame::RegisterWindow(kind->windowName, [kind] { return new ProductLastRateForm(*kind); });
}

} // namespace stock
