#pragma once

// The clerk's paths through the treatment, patient journal, bank and cash voucher, panel bill
// and inventory windows that the balances' days take, each typed into the window's own boxes
// and saved by its buttons.
#include "Hospital.h"

#include <QList>
#include <QString>

namespace reconciliation {

// The masters of the balances' days.
constexpr qint64 kBanks = 130000;           // "Banks", the heading of the bank accounts
constexpr qint64 kBank = 130001;            // "HBL Main"
constexpr qint64 kPanelCompany = 31;        // "Acme Textiles"
constexpr qint64 kPanelReceivable = 120631; // its receivable account
constexpr qint64 kPanelTax = 140631;        // "W.H Tax Deducted"
constexpr qint64 kPanelIncome = 420631;     // "Panel Income"
constexpr qint64 kBadDebts = 520631;        // "Bad Debts"
constexpr qint64 kSales = 410701;           // "Pharmacy Sales"
constexpr qint64 kSalesReturns = 410702;    // "Sales Returns"
constexpr qint64 kSalesCosts = 410703;      // "Sales Expense And Discount"
constexpr qint64 kFirstStore = 220011;      // "Medical Store", the first
constexpr qint64 kSecondStore = 220012;     // "Medical Store", the second
constexpr qint64 kClinic = 9;               // the business unit "City Clinic"
constexpr qint64 kClinicCash = 110009;      // "Clinic Cash", its cash account
constexpr qint64 kSupplies = 540901;        // "Hospital Supplies"

// The treatment window: a treatment voucher of `patient` with its package, under the hospital's
// doctor; its key.
qint64 treatmentThroughWindow(Hospital& h, qint64 patient, const QString& package);

// The patient journal window: a journal of `type` ("Dr" or "Cr") of the receipt type for
// `patient`, not paid at the counter; its key.
qint64 patientJournalThroughWindow(Hospital& h, qint64 patient, const QString& type,
                                   qint64 receiptType, const QString& amount);

// A typed line of an account voucher: its account, the patient it names (0: none, for the
// windows that take one), its amount and remarks.
struct TypedLine {
    qint64 account;
    qint64 patient;
    const char* amount;
    const char* remarks;
};

// The bank receipt (or payment) window: a voucher on `bank` with its typed lines, under the
// counter-line setting `eachEntry`; its key.
qint64 bankVoucherThroughWindow(Hospital& h, bool receipt, bool eachEntry, qint64 bank,
                                const QList<TypedLine>& lines);

// The cash receipt (or payment) window, opened once: one voucher per entry of `vouchers`, each
// with its typed lines; their keys.
QList<qint64> cashVouchersThroughWindow(Hospital& h, bool receipt,
                                        const QList<QList<TypedLine>>& vouchers);

// The OPD panel bill window: a bill of `patient` for the panel company, every account chosen,
// Claimed typed and Save; then, when `gross` is given, Edit, Gross and Tax typed and Update.
struct PanelAccounts {
    qint64 company, bank, tax, debts, income;
};
qint64 panelBillThroughWindow(Hospital& h, qint64 patient, const PanelAccounts& accounts,
                              const QString& claimed, const QString& gross, const QString& tax);

// The sales invoice (or sales return) window: a document for the party of that code, one line
// of the product of that code at a quantity and rate; its key.
qint64 saleThroughWindow(Hospital& h, bool salesReturn, qint64 partyCode, int productCode,
                         const QString& quantity, const QString& rate);

} // namespace reconciliation
