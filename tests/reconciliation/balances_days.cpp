// The balances' days: one patient's payments through every kind of document that carries one, a
// bank receipt under either counter-line setting and a payment to a patient, cents that do not
// add up in binary, a panel's claim and settlement, a sale and a return of one number, two
// parties of one title, and a month of cash vouchers long enough to cross pages. All in the
// second session, today, after the bills' days.
#include "BalanceWindows.h"
#include "Hospital.h"

#include "frame/Settings.h"

namespace {

using reconciliation::Hospital;
using reconciliation::TypedLine;

} // namespace

// - Farah Naz (601): a treatment package of 1,000; a receipt of 300 of the treatment type (3);
//   patient journals of the treatment type, 'Dr' 100 (a payment) and 'Cr' 50 (a charge); a bank
//   receipt of 200 on the counter income, each entry with its counter line (naming her twice).
//   Charged 1,000 + 50, paid 300 + 100 + 200 = 600: she owes 450.
// - Ghani Khan (602): a bank receipt of 100 with one net counter line (naming nobody): paid 100,
//   owed 100 back.
// - Kamran Ali (603): a bank payment of 100 to him (a refund), one net counter line: he owes 100.
// - Lubna Shah (604): packages of 0.10 and 0.20, a treatment receipt of 0.30: owes 0.
RECONCILIATION_DAY(30, PaymentsOfPatients) {
    Hospital& h = hospital;
    h.db().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                                  "AccountNature, ParentAccount, AccountLevel) VALUES (?, 'Banks', "
                                  "'ASSESTS', 'General', 100000, 2), (?, 'HBL Main', 'ASSESTS', "
                                  "'Detail', ?, 3)"),
                   {reconciliation::kBanks, reconciliation::kBank, reconciliation::kBanks});
    gBanksAccount = reconciliation::kBanks;
    // The treatment receipt type is the hospital's for journals too (the journal window lists
    // the types of both kinds).
    h.db().execute(QStringLiteral("UPDATE gen_ReceiptTypesInfo SET RDType = 0 WHERE "
                                  "ReceiptTypeID = ?"),
                   {Hospital::kPlainReceiptType});
    h.addPatient(601, QStringLiteral("Farah Naz"));
    h.addPatient(602, QStringLiteral("Ghani Khan"));
    h.addPatient(603, QStringLiteral("Kamran Ali"));
    h.addPatient(604, QStringLiteral("Lubna Shah"));

    reconciliation::treatmentThroughWindow(h, 601, QStringLiteral("1000"));
    reconciliation::receiptThroughWindow(h, 601, Hospital::kPlainReceiptType,
                                         QStringLiteral("300"));
    reconciliation::patientJournalThroughWindow(h, 601, QStringLiteral("Dr"),
                                                Hospital::kPlainReceiptType, QStringLiteral("100"));
    reconciliation::patientJournalThroughWindow(h, 601, QStringLiteral("Cr"),
                                                Hospital::kPlainReceiptType, QStringLiteral("50"));
    reconciliation::bankVoucherThroughWindow(
        h, true, true, reconciliation::kBank,
        {TypedLine{Hospital::kCounterIncome, 601, "200", "Treatment paid by cheque"}});

    reconciliation::bankVoucherThroughWindow(
        h, true, false, reconciliation::kBank,
        {TypedLine{Hospital::kCounterIncome, 602, "100", "Paid by cheque"}});
    reconciliation::bankVoucherThroughWindow(
        h, false, false, reconciliation::kBank,
        {TypedLine{Hospital::kCounterIncome, 603, "100", "Refund by cheque"}});

    reconciliation::treatmentThroughWindow(h, 604, QStringLiteral("0.10"));
    reconciliation::treatmentThroughWindow(h, 604, QStringLiteral("0.20"));
    reconciliation::receiptThroughWindow(h, 604, Hospital::kPlainReceiptType,
                                         QStringLiteral("0.30"));
}

// - Nadia Hassan (605): an OPD panel bill of the panel company "Acme Textiles", Claimed 1,000
//   and Save, then Gross 900 and Tax 99 and Update (net 801 deposited, bad debts 100). The
//   company is owed 1,000 after the claim and nothing after the settlement; the patient owes
//   and paid nothing.
RECONCILIATION_DAY(40, PanelClaimAndSettlement) {
    Hospital& h = hospital;
    h.addAccount(reconciliation::kPanelReceivable, QStringLiteral("Acme Textiles Receivable"),
                 QStringLiteral("ASSESTS"));
    h.addAccount(reconciliation::kPanelTax, QStringLiteral("W.H Tax Deducted"),
                 QStringLiteral("ASSESTS"));
    h.addAccount(reconciliation::kPanelIncome, QStringLiteral("Panel Income"),
                 QStringLiteral("REVENUES"));
    h.addAccount(reconciliation::kBadDebts, QStringLiteral("Bad Debts"),
                 QStringLiteral("EXPENSES"));
    h.db().execute(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, "
                                  "PanelCompanyName, Discontinue, GID, PcAccountNo, GID2) VALUES "
                                  "(?, 31, 'Acme Textiles', 0, 3, ?, 1)"),
                   {reconciliation::kPanelCompany, reconciliation::kPanelReceivable});
    h.addPatient(605, QStringLiteral("Nadia Hassan"));
    reconciliation::panelBillThroughWindow(h, 605,
                                           {.company = reconciliation::kPanelCompany,
                                            .bank = reconciliation::kBank,
                                            .tax = reconciliation::kPanelTax,
                                            .debts = reconciliation::kBadDebts,
                                            .income = reconciliation::kPanelIncome},
                                           QStringLiteral("1000"), QStringLiteral("900"),
                                           QStringLiteral("99"));
}

// Two parties of one title, "Medical Store" (codes and accounts 220011 and 220012), and the
// product "Gauze" (code 701):
// - the first: sale No. 1 of 1 x 10 (net 10), sales return No. 1 of 1 x 3 (net 3): 7 owed;
// - the second: sale No. 2 of 1 x 5 (net 5).
RECONCILIATION_DAY(50, BillsOfOneNumberAndPartiesOfOneTitle) {
    Hospital& h = hospital;
    for (const auto& [account, title] :
         {std::pair{reconciliation::kSales, "Pharmacy Sales"},
          std::pair{reconciliation::kSalesReturns, "Sales "
                                                   "Returns"},
          std::pair{reconciliation::kSalesCosts, "Sales Expense And Discount"}})
        h.addAccount(account, QString::fromLatin1(title), QStringLiteral("REVENUES"));
    gSalesAccount = reconciliation::kSales;
    gSalesExpenseAccount = reconciliation::kSalesCosts;
    gSalesDiscountAccount = reconciliation::kSalesCosts;
    gSalesRAccount = reconciliation::kSalesReturns;
    gSalesRExpenseAccount = reconciliation::kSalesCosts;
    gSalesRDiscountAccount = reconciliation::kSalesCosts;
    gAutoPostCGSVoucher = false;
    gCheckStockQtyInSales = false;
    for (const qint64 code : {reconciliation::kFirstStore, reconciliation::kSecondStore}) {
        h.addAccount(code, QStringLiteral("Medical Store"), QStringLiteral("ASSESTS"));
        h.db().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, "
                                      "SectorID, PartyTypeID, AccountNo, ShowIn, Discontinue) "
                                      "VALUES (?, 'Medical Store', 3, 2, ?, 0, 0)"),
                       {code, code});
    }
    h.db().execute(QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, "
                                  "UnitPrice, SalePrice, Discontinue) VALUES (701, 'Gauze', 2, "
                                  "10, 0)"));
    reconciliation::saleThroughWindow(h, false, reconciliation::kFirstStore, 701,
                                      QStringLiteral("1"), QStringLiteral("10"));
    reconciliation::saleThroughWindow(h, true, reconciliation::kFirstStore, 701,
                                      QStringLiteral("1"), QStringLiteral("3"));
    reconciliation::saleThroughWindow(h, false, reconciliation::kSecondStore, 701,
                                      QStringLiteral("1"), QStringLiteral("5"));
}

// A month's cash of the clinic, a business unit of its own with its own cash account (110009),
// entered today: receipt i of 10.10 x i on the counter income (i = 1 to 30: 4,696.50 in all)
// and payment i of 3.35 x i on "Hospital Supplies" (540901; 1,557.75 in all). The clinic's cash
// opens at 0 and closes at 4,696.50 - 1,557.75 = 3,138.75; its books run over more than one
// page.
RECONCILIATION_DAY(60, AMonthOfCash) {
    Hospital& h = hospital;
    h.addAccount(reconciliation::kClinicCash, QStringLiteral("Clinic Cash"),
                 QStringLiteral("ASSESTS"));
    h.addAccount(reconciliation::kSupplies, QStringLiteral("Hospital Supplies"),
                 QStringLiteral("EXPENSES"));
    h.db().execute(QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, "
                                  "BusinessUnitTitle, Discontinue, CashAccount) VALUES (?, "
                                  "'City Clinic', 0, ?)"),
                   {reconciliation::kClinic, reconciliation::kClinicCash});
    const int saved = gMyBusinessUnitID;
    gMyBusinessUnitID = int(reconciliation::kClinic);
    QList<QList<TypedLine>> receipts, payments;
    QList<QByteArray> texts;
    for (int i = 1; i <= 30; ++i) {
        texts << QByteArray::number(10.10 * i, 'f', 2) << QByteArray::number(3.35 * i, 'f', 2);
    }
    for (int i = 0; i < 30; ++i) {
        receipts << QList<TypedLine>{
            TypedLine{Hospital::kCounterIncome, 0, texts[2 * i].constData(), "Clinic fees"}};
        payments << QList<TypedLine>{
            TypedLine{reconciliation::kSupplies, 0, texts[2 * i + 1].constData(), "Supplies"}};
    }
    reconciliation::cashVouchersThroughWindow(h, true, receipts);
    reconciliation::cashVouchersThroughWindow(h, false, payments);
    gMyBusinessUnitID = saved;
}
