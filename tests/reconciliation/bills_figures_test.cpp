// The bills' figures as the reports print them, against the figures the bills' days give (see
// bills_days.cpp for the documents; each expected figure is worked out in its row's comment).
#include "Hospital.h"

#include "bill_grid/frm_rpt_ChargesReport.h"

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
        // Grid: 1,100 + 400; the advance receipt of 300 counted as received.
        {report, "Ali: total", list.figure({"Ali O'Brien"}, -3), "1,500.00"},
        {report, "Ali: received", list.figure({"Ali O'Brien"}, -2), "300.00"},
        {report, "Ali: balance", list.figure({"Ali O'Brien"}, -1), "1,200.00"},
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
        // 2,500 + 1,200 - 700 + 300.
        {report, "total balance", list.figure({"Total (4)"}, -1), "3,300.00"},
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
        // 700 + 500 + 300 + 400 + 200 + 1,000 - 200 + 1,500 + 300 + 800.
        {byBill, "grand total", detail.figure({"Grand Total"}, -1), "5,500.00"},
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
    EXPECT_FALSE(summary.has({"Lab Charges"})) << summary.text().toStdString();
}

} // namespace
