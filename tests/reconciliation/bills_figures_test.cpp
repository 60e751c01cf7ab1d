// The bills' figures as the reports print them, against the figures the bills' days give (see
// bills_days.cpp for the documents; each expected figure is worked out in its row's comment).
#include "Hospital.h"

#include "bill_grid/frm_rpt_ChargesReport.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"

#include <QComboBox>
#include <QDateEdit>

#include <iostream>

namespace {

using reconciliation::Figure;
using reconciliation::Hospital;
using reconciliation::Printed;

// The report window's list of that name set to `entry`.
void pick(frame::ReportWindow* w, const char* list, int entry) {
    auto* box = qobject_cast<QComboBox*>(w->filterControl(QLatin1String(list)));
    EXPECT_NE(box, nullptr) << list;
    if (box)
        box->setCurrentIndex(entry);
}

// Today's discharged bills, by discharge date, in the discharge list "A".
Printed dischargeList(Hospital& h) {
    return h.printed(QStringLiteral("frm_rpt_PatientAdmitRoomReport"), [&](frame::ReportWindow* w) {
        pick(w, "Cbo_Status", 1);
        w->Cbo_Style->setCurrentIndex(6);
        w->dtp_From->setDate(h.today);
        w->dtp_To->setDate(h.today);
    });
}

// The hospital charges report of today's bills in a style, the hospital's amounts.
Printed charges(Hospital& h, int style) {
    return h.printed(QStringLiteral("frm_rpt_ChargesReport"), [&](frame::ReportWindow* w) {
        w->Cbo_Style->setCurrentIndex(style);
        w->dtp_From->setDate(h.today);
        w->dtp_To->setDate(h.today);
    });
}

void show(const char* name, const Printed& p) {
    if (qEnvironmentVariableIsSet("MEDIVANE_SHOW_PRINTED"))
        std::cerr << "---- " << name << "\n" << p.text().toStdString() << "\n";
}

TEST_F(Hospital, TheDischargeListsPrintEachBillAsStored) {
    const Printed list = dischargeList(*this);
    show("discharge list", list);
    const QString report = QStringLiteral("Discharge list A");
    // The last three columns: total charges, received, balance.
    expectFigures({
        // Fixed-field: 700 + 500 + 300 + 400 + 200 + 1,000 - 200 returned.
        {report, "Sana: total", list.figure({"Sana Tariq"}, -3), "2,900.00"},
        {report, "Sana: received", list.figure({"Sana Tariq"}, -2), "300.00"},
        // 2,900 - 300 received - 100 discount, taken off once.
        {report, "Sana: balance", list.figure({"Sana Tariq"}, -1), "2,500.00"},
        // Grid: 1,100 + 400 + 250; the advance receipt of 300 counted as received.
        {report, "Ali: total", list.figure({"Ali O'Brien"}, -3), "1,750.00"},
        {report, "Ali: received", list.figure({"Ali O'Brien"}, -2), "300.00"},
        {report, "Ali: balance", list.figure({"Ali O'Brien"}, -1), "1,450.00"},
        // The grid bill's slot 14 (room day charges) is the room column (a column of 0 prints
        // blank, so the room stands fourth from the end).
        {report, "Ali: room", list.figure({"Ali O'Brien"}, -4), "400.00"},
        {report, "Bilal's first stay: balance", list.figure({"Bilal Ahmed", "Ward C"}, -1),
         "-700.00"},
        // His second stay: 800 less its own receipt of 500; the first stay's 1,000 is not his
        // second bill's.
        {report, "Bilal's second stay: received", list.figure({"Bilal Ahmed", "Ward D"}, -2),
         "500.00"},
        {report, "Bilal's second stay: balance", list.figure({"Bilal Ahmed", "Ward D"}, -1),
         "300.00"},
        // 2,500 + 1,450 - 700 + 300.
        {report, "total balance", list.figure({"Total (4)"}, -1), "3,550.00"},
    });

    // The day's activity: the bills of the day as the lists print them.
    const Printed activity =
        printed(QStringLiteral("frm_rpt_PatientAdmitRoomReport"), [&](frame::ReportWindow* w) {
            w->Cbo_Style->setCurrentIndex(8);
            w->dtp_From->setDate(today);
            w->dtp_To->setDate(today);
        });
    show("activity", activity);
    const QString day = QStringLiteral("Hospital activity");
    expectFigures({
        {day, "Sana: balance", activity.figure({"Sana Tariq"}, -2), "2,500.00"},
        {day, "Ali: balance", activity.figure({"Ali O'Brien"}, -2), "1,450.00"},
    });
}

TEST_F(Hospital, TheChargesReportTitlesAndTotalsEachBillByItsOwnLines) {
    const Printed detail = charges(*this, bill_grid::ChargesStyle::BillDetail);
    show("bill detail", detail);
    const Printed summary = charges(*this, bill_grid::ChargesStyle::ServicesSummarize);
    show("services summarize", summary);
    const QString byBill = QStringLiteral("Charges report: Bill Detail");
    const QString bySlot = QStringLiteral("Charges report: Services Summarize");
    expectFigures({
        // Sana's lines with their signs: 700 + 500 + 300 + 400 + 200 + 1,000 - 200.
        {byBill, "Sana's bill total", detail.figure({"Bill Total", "2,900.00"}, -1), "2,900.00"},
        // Bills No. 1 of two sessions stay two bills, each under its own patient.
        {byBill, "bill No. 1 of the first session", detail.figure({"Bill # 1", "Sana Tariq"}, 0),
         "Bill # 1"},
        {byBill, "bill No. 1 of the second session", detail.figure({"Bill # 1", "Bilal Ahmed"}, 0),
         "Bill # 1"},
        {byBill, "Sana's recovery", detail.figure({"Recovery Charges"}, -1), "500.00"},
        // 700 + 500 + 300 + 400 + 200 + 1,000 - 200 + 1,750 + 300 + 800.
        {byBill, "grand total", detail.figure({"Grand Total"}, -1), "5,750.00"},
        // The fixed-field bill's own slots under their own titles.
        {bySlot, "recovery", summary.figure({"Recovery Charges"}, -1), "500.00"},
        {bySlot, "refill", summary.figure({"Refill Charges"}, -1), "300.00"},
        {bySlot, "other consultant", summary.figure({"Others Const. Visit Charges"}, -1), "400.00"},
        {bySlot, "BT / procedure", summary.figure({"B.T/ Other Procedures"}, -1), "200.00"},
        // Only the grid bills' slot 14: Ali 400, Bilal 800.
        {bySlot, "room day charges", summary.figure({"Room Day Charges"}, -1), "1,200.00"},
        // Sana 700 + Bilal's first stay 300.
        {bySlot, "room charges", summary.figure({"Room Charges"}, -1), "1,000.00"},
        // 1,000 - 200 returned.
        {bySlot, "medicines", summary.figure({"Medicine Charges"}, -1), "800.00"},
    });
    EXPECT_FALSE(summary.has({"Package Fee"})) << summary.text().toStdString();
    // Per room: each bill's lines with their signs under the room of its stay.
    const Printed rooms = charges(*this, bill_grid::ChargesStyle::RoomSummarize);
    show("room summarize", rooms);
    const QString byRoom = QStringLiteral("Charges report: Room Summarize");
    expectFigures({
        {byRoom, "Ward A (Sana)", rooms.figure({"Ward A"}, -1), "2,900.00"},
        {byRoom, "Ward B (Ali)", rooms.figure({"Ward B"}, -1), "1,750.00"},
        {byRoom, "Ward C (Bilal's first stay)", rooms.figure({"Ward C"}, -1), "300.00"},
        {byRoom, "Ward D (Bilal's second stay)", rooms.figure({"Ward D"}, -1), "800.00"},
    });
    // The laboratory: Ali's grid bill alone, never Sana's other consultant.
    EXPECT_EQ(summary.figure({"Lab Charges"}, -1), QStringLiteral("250.00"));
}

// The fixed-field bill's voucher: each fee on its own account.
TEST_F(Hospital, TheFixedFieldBillPostsEachFeeToItsOwnAccount) {
    // What the bill's voucher holds on an account, on one side.
    const auto posted = [&](qint64 bill, qint64 account, const char* side) {
        return ui::plainNumber(
            db().scalar(QStringLiteral("SELECT COALESCE(SUM(d.Amount), 0) FROM VoucherDetails d "
                                       "INNER JOIN data_PatientAdmitInfo a ON a.AccountVoucherID = "
                                       "d.VoucherID WHERE a.AdmitID = ? AND d.AccountNo = ? AND "
                                       "d.DrOrCr = ?"),
                        {bill, account, QLatin1String(side)}, 0)
                .toDouble());
    };
    const qint64 sana = keys.value(QStringLiteral("Sana's bill"));
    const QString voucher = QStringLiteral("Ledger: Sana's bill voucher");
    expectFigures({
        // The recovery on the recovery income, nothing on the package slot's income.
        {voucher, "Recovery Income credit", posted(sana, 410209, "Cr"), "500"},
        {voucher, "Package Income credit", posted(sana, 410109, "Cr"), "0"},
        // Room 700 + refill 300 + other consultant 400 + BT / procedure 200 on the counter
        // income (every other charge type's account here); medicines are not posted.
        {voucher, "Counter Receipts Income credit", posted(sana, kCounterIncome, "Cr"), "1600"},
        // The patients' bills receivable: 500 + 1,600.
        {voucher, "Bills Receivable debit", posted(sana, kDebitAccount, "Dr"), "2100"},
    });
}

TEST_F(Hospital, ThePatientSheetsAndTheLaboratoryTotalsReadTheBillsAsStored) {
    const Printed sheet =
        printed(QStringLiteral("frm_rpt_PatientWiseReceiptsReport"), [&](frame::ReportWindow* w) {
            w->Cbo_Style->setCurrentIndex(0);
            qobject_cast<ui::DataCombo*>(w->filterControl(QStringLiteral("dbc_Patient")))
                ->setBoundText(QStringLiteral("501"));
            w->dtp_From->setDate(today);
            w->dtp_To->setDate(today);
        });
    show("patient sheet", sheet);
    const Printed lab =
        printed(QStringLiteral("frm_rpt_ReeceiptBookVouchersReport"), [&](frame::ReportWindow* w) {
            w->Cbo_Style->setCurrentIndex(8);
            w->dtp_From->setDate(today);
            w->dtp_To->setDate(today);
        });
    show("lab sum", lab);
    const Printed calculator =
        printed(QStringLiteral("frm_rpt_PatientAdmitRoomReport"), [&](frame::ReportWindow* w) {
            pick(w, "Cbo_Status", 0);
            w->Cbo_Style->setCurrentIndex(3);
            w->dtp_From->setDate(today);
            w->dtp_To->setDate(today);
        });
    show("bill calculator", calculator);
    const QString services = QStringLiteral("Patient-wise: Hospital Services Bill");
    expectFigures({
        {services, "Sana's recovery line", sheet.figure({"Recovery Charges"}, -1), "500.00"},
        // Every line with its sign: the medicines returned taken off.
        {services, "Sana's returned medicines", sheet.figure({"-200.00"}, -1), "-200.00"},
        {services, "Sana's total charges", sheet.figure({"Total Charges"}, -1), "2,900.00"},
        // Her receipt of 300, taken before the bill, is what she paid in advance.
        {services, "Sana's advance", sheet.figure({"Advance"}, -1), "300.00"},
        // The laboratory of the in-door bills: Ali's 250 alone, not Sana's other consultant.
        {QStringLiteral("Receipt book: LAB Report SUM"), "in-door laboratory",
         lab.figure({"IN-Door Lab Tests"}, -1), "250.00"},
        // Hina: one day of Ward A, 700, and the oxygen of 400 entered in 2A (nothing received,
        // which prints blank, so the total stands second from the end).
        {QStringLiteral("Bill calculator"), "Hina's charges", calculator.figure({"Hina Javed"}, -2),
         "1,100.00"},
    });
}

} // namespace
