// The bills' days: stays billed by both bill windows, with receipts taken before the bill, a
// discount, the fixed-field bill's own charge slots, medicines and medicines returned, bills of
// one number in two sessions and a patient admitted twice.
#include "BillWindows.h"
#include "Hospital.h"

namespace {

using reconciliation::Hospital;

} // namespace

// In the first session, today:
// - Sana Tariq (501), Ward A (700 a day): a receipt of 300 (type 3), then the fixed-field bill
//   No. 1: room 700, recovery 500, refill 300, other consultant 400, BT / procedure 200,
//   medicines 1,000, returned 200, discount 100. Charges 2,900, net 2,800, received 300,
//   balance 2,500.
// - Ali O'Brien (502), Ward B (400 a day): an advance receipt of 300 (type 9), then the grid bill
//   No. 2: A.C / heater (slot 12) 1,100, room day charges (slot 14) 400, laboratory (slot 16,
//   its category 5) 250. Charges 1,750, received 300, balance 1,450.
// - Bilal Ahmed (503), Ward C (300 a day): an advance receipt of 1,000 (type 9), then the
//   fixed-field bill No. 3: room 300. Charges 300, received 1,000, balance -700.
RECONCILIATION_DAY(10, BillsOfTheFirstSession) {
    Hospital& h = hospital;
    h.keys[QStringLiteral("Ward A")] = h.addRoom(QStringLiteral("Ward A"), 700);
    h.keys[QStringLiteral("Ward B")] = h.addRoom(QStringLiteral("Ward B"), 400);
    h.keys[QStringLiteral("Ward C")] = h.addRoom(QStringLiteral("Ward C"), 300);
    h.keys[QStringLiteral("Ward D")] = h.addRoom(QStringLiteral("Ward D"), 800);
    h.addPatient(501, QStringLiteral("Sana Tariq"));
    h.addPatient(502, QStringLiteral("Ali O'Brien"));
    h.addPatient(503, QStringLiteral("Bilal Ahmed"));
    h.addPatient(504, QStringLiteral("Hina Javed"));
    // The hospital's own set-up: the laboratory slot reads category 5; the package slot and
    // the fixed-field bill's recovery post to incomes of their own; a free service of 400.
    h.db().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET CIDString = '5' WHERE ChargesID = 16"));
    h.addAccount(410109, QStringLiteral("Package Income"), QStringLiteral("REVENUES"));
    h.addAccount(410209, QStringLiteral("Recovery Income"), QStringLiteral("REVENUES"));
    h.db().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = 410109 WHERE ChargesID = 9"));
    h.db().execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = 410209 WHERE "
                                  "ChargesTitle = 'Recovery Charges'"));
    h.db().execute(QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle, Remarks, CIDString, "
                                  "DefaultRate, Discontinue) VALUES ('Oxygen', '', '', 400, 0)"));

    reconciliation::admitThroughWindow(h, 501, h.keys.value(QStringLiteral("Ward A")));
    reconciliation::receiptThroughWindow(h, 501, Hospital::kPlainReceiptType,
                                         QStringLiteral("300"));
    h.keys[QStringLiteral("Sana's bill")] =
        reconciliation::fixedBillThroughWindow(h, 501,
                                               {{"txt_RoomCharges", "700"},
                                                {"txt_Recovery", "500"},
                                                {"txt_Refill", "300"},
                                                {"txt_OtherConsultant", "400"},
                                                {"txt_BTProcedure", "200"},
                                                {"txt_MedicineCharges", "1000"},
                                                {"txt_PharmacyRet", "200"}},
                                               QStringLiteral("100"));

    reconciliation::admitThroughWindow(h, 502, h.keys.value(QStringLiteral("Ward B")));
    reconciliation::receiptThroughWindow(h, 502, Hospital::kAdvanceReceiptType,
                                         QStringLiteral("300"));
    h.keys[QStringLiteral("Ali's bill")] =
        reconciliation::gridBillThroughWindow(h, 502, {{12, "1100"}, {14, "400"}, {16, "250"}});

    reconciliation::admitThroughWindow(h, 503, h.keys.value(QStringLiteral("Ward C")));
    reconciliation::receiptThroughWindow(h, 503, Hospital::kAdvanceReceiptType,
                                         QStringLiteral("1000"));
    h.keys[QStringLiteral("Bilal's first bill")] =
        reconciliation::fixedBillThroughWindow(h, 503, {{"txt_RoomCharges", "300"}}, QString());
}

// The second session begins today:
// - Bilal Ahmed (503) admitted again, Ward D (800 a day), an advance receipt of 500 (type 9),
//   then the grid bill No. 1 of this session: room day charges (slot 14) 800. His first stay's
//   receipt of 1,000, taken today too, is his first bill's, not this one's. Charges 800,
//   received 500, balance 300.
// - Hina Javed (504) admitted into Ward A (700 a day), Sana's room, and not discharged; oxygen
//   of 400 entered for her in the stay window 2A.
RECONCILIATION_DAY(20, BillsOfTheSecondSession) {
    Hospital& h = hospital;
    h.startSecondSession();
    reconciliation::admitThroughWindow(h, 503, h.keys.value(QStringLiteral("Ward D")));
    reconciliation::receiptThroughWindow(h, 503, Hospital::kAdvanceReceiptType,
                                         QStringLiteral("500"));
    h.keys[QStringLiteral("Bilal's second bill")] =
        reconciliation::gridBillThroughWindow(h, 503, {{14, "800"}});
    reconciliation::admitThroughWindow(h, 504, h.keys.value(QStringLiteral("Ward A")));
    reconciliation::stayServiceThroughWindow(h, QStringLiteral("Oxygen"), QStringLiteral("400"));
}
