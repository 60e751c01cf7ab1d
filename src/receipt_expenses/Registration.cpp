/*
 * Enters this module's windows and reports in the frame's registry, each window as a name with a
 * function that makes a new one on request, each report as the value its own function returns.
 */
#include "receipt_expenses/Registration.h"

#include "frame/WindowRegistry.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"
#include "receipt_expenses/frm_rpt_DrIncentiveReport.h"
#include "receipt_expenses/frm_rpt_ReeceiptBookVouchersReport.h"

namespace receipt_expenses {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucher2"),
                          [] { return new frm_ReceiptBookVoucher2(); });
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucher2A"),
                          [] { return new frm_ReceiptBookVoucher2A(); });
    // No header included here bears this window's name; one of them declares it.
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucher3"),
                          [] { return new frm_ReceiptBookVoucher3(); });
    frame::RegisterReport(ReceiptBookVouchersReport());
    frame::RegisterReport(DoctorIncentiveReport());
}

} // namespace receipt_expenses
