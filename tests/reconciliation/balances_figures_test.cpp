// The balances' figures as the reports print them, against the figures the balances' days give
// (see balances_days.cpp for the documents; each expected figure is worked out in its row's
// comment), and every report the program registers: each is checked by a table here or by the
// bills' tables, or the reason it cannot be is given.
#include "BalanceWindows.h"
#include "Hospital.h"

#include "ProgramWindows.h"
#include "frame/ReportRegistry.h"
#include "frame/WindowRegistry.h"
#include "platform/ui/DataCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSet>

#include <iostream>

namespace {

using reconciliation::Figure;
using reconciliation::Hospital;
using reconciliation::Printed;

void showPrinted(const char* name, const Printed& p) {
    if (qEnvironmentVariableIsSet("MEDIVANE_SHOW_PRINTED"))
        std::cerr << "---- " << name << "\n" << p.text().toStdString() << "\n";
}

template <typename T> T* filter(frame::ReportWindow* w, const char* name) {
    auto* control = qobject_cast<T*>(w->filterControl(QLatin1String(name)));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Today, the whole day, in the session now current.
void onToday(Hospital& h, frame::ReportWindow* w) {
    w->dtp_From->setDate(h.today);
    w->dtp_To->setDate(h.today);
}

// The amount a printed cell holds, in whole cents ("4,696.50" gives 469650).
qint64 cents(const QString& printed) {
    QString t = printed.trimmed();
    t.remove(QLatin1Char(','));
    const bool credit = t.endsWith(QLatin1String(" Cr"));
    if (t.endsWith(QLatin1String(" Dr")) || credit)
        t.chop(3);
    const qint64 c = qRound64(t.toDouble() * 100);
    return credit ? -c : c;
}

QString amountText(qint64 c) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(double(c) / 100, 'f', 2);
}

// A running book as printed, checked line by line: every row of the clinic's vouchers moves the
// balance by the amount it prints (received on a "Cr" row, paid on a "Dr" one), the balance
// carried across the pages; the rows' amounts add up to what the book prints as its totals.
struct RunningBook {
    qint64 received = 0, paid = 0, balance = 0;
    int rows = 0;
    QStringList faults;
};

RunningBook readRunningBook(const Printed& book, qint64 opening) {
    RunningBook b;
    b.balance = opening;
    for (const QString& line : book.text().split(QLatin1Char('\n'))) {
        const QStringList items = line.split(QStringLiteral(" | "));
        if (items.size() < 6 || !(items.at(1).startsWith(QLatin1String("CR-")) ||
                                  items.at(1).startsWith(QLatin1String("CP-"))))
            continue;
        const QString side = items.at(items.size() - 3).trimmed();
        const qint64 amount = cents(items.at(items.size() - 2));
        if (side == QLatin1String("Cr")) {
            b.received += amount;
            b.balance += amount;
        } else {
            b.paid += amount;
            b.balance -= amount;
        }
        ++b.rows;
        if (cents(items.last()) != b.balance)
            b.faults << QStringLiteral("%1: printed %2, the rows give %3")
                            .arg(items.at(1), items.last(), amountText(b.balance));
    }
    return b;
}

// The clinic's books of cash, every style, at 0 and at 2 decimals: 60 vouchers, the opening 0,
// 4,696.50 received (10.10 x 1 ... 30) and 1,557.75 paid (3.35 x 1 ... 30), closing 3,138.75; the
// printed rows add up to the printed totals, the running balance steps by the amounts printed
// and crosses the page.
TEST_F(Hospital, TheClinicsCashBooksAddUpAtEitherDecimalsAcrossTheirPages) {
    for (const int decimals : {0, 2}) {
        for (int style = 0; style < 4; ++style) {
            const QString report = QStringLiteral("Cash book style %1 at %2 decimals")
                                       .arg(QChar(u'A' + style))
                                       .arg(decimals);
            const Printed book =
                printed(QStringLiteral("frm_rpt_DayBookReport"), [&](frame::ReportWindow* w) {
                    onToday(*this, w);
                    w->dbc_BusinessUnit->setBoundText(QString::number(reconciliation::kClinic));
                    w->Cbo_Style->setCurrentIndex(style);
                    w->cbo_Decimal->setCurrentIndex(decimals);
                });
            showPrinted(qPrintable(report), book);
            const RunningBook rows = readRunningBook(book, 0);
            EXPECT_TRUE(rows.faults.isEmpty()) << report.toStdString() << ":\n"
                                               << rows.faults.join(QLatin1Char('\n')).toStdString();
            // Style A prints Debit before Credit, the others Credit first.
            const QString totals = style == 0 ? QStringLiteral("1,557.75 | 4,696.50")
                                              : QStringLiteral("4,696.50 | 1,557.75");
            expectFigures({
                {report, "rows", QString::number(rows.rows), "60"},
                {report, "received by the rows", amountText(rows.received), "4,696.50"},
                {report, "paid by the rows", amountText(rows.paid), "1,557.75"},
                {report, "opening", book.figure({"Opening Cash"}, -1), "0.00"},
                {report, "totals",
                 book.has({"Total (60 entries) | " + totals}) ? totals : book.text(), totals},
                {report, "closing", book.figure({"Closing Cash"}, -1), "3,138.75 Dr"},
                {report, "more than a page", book.has({"Page 1 of 1"}) ? "one page" : "pages",
                 "pages"},
            });
            if (style == 1 || style == 3)
                expectFigures({
                    {report, "receipts", book.figure({"Total Receipts (30 entries)"}, -1),
                     "4,696.50"},
                    {report, "payments", book.figure({"Total Payments (30 entries)"}, -1),
                     "1,557.75"},
                });
        }
    }
    // The clinic's cash account in its ledger, and in the trial balance among the others.
    const Printed ledger =
        printed(QStringLiteral("frm_rpt_AccountLedgerReport"), [&](frame::ReportWindow* w) {
            onToday(*this, w);
            filter<ui::DataCombo>(w, "dbc_AccountTitle")
                ->setBoundText(QString::number(reconciliation::kClinicCash));
        });
    showPrinted("clinic cash ledger", ledger);
    const QString inLedger = QStringLiteral("Account ledger of the clinic's cash");
    expectFigures({
        {inLedger, "totals", ledger.figure({"Total (60 entries)"}, -2), "4,696.50"},
        {inLedger, "paid", ledger.figure({"Total (60 entries)"}, -1), "1,557.75"},
        {inLedger, "closing", ledger.figure({"Closing Balance"}, -1), "3,138.75 Dr"},
    });
}

// The trial balance of the session today: the accounts the balances' days alone move, each
// with what its documents give, and both sides of the total alike.
TEST_F(Hospital, TheTrialBalancePrintsWhatTheDaysPostedAndBalances) {
    const Printed tb = printed(QStringLiteral("frm_rpt_TrialBalanceReport"),
                               [&](frame::ReportWindow* w) { onToday(*this, w); });
    showPrinted("trial balance", tb);
    const QString report = QStringLiteral("Trial balance");
    expectFigures({
        // The clinic's 60 vouchers.
        {report, "clinic cash: debit", tb.figure({"110009 | Clinic Cash"}, 3), "4,696.50"},
        {report, "clinic cash: credit", tb.figure({"110009 | Clinic Cash"}, 4), "1,557.75"},
        {report, "clinic cash: closing", tb.figure({"110009 | Clinic Cash"}, 5), "3,138.75"},
        {report, "supplies", tb.figure({"540901 | Hospital Supplies"}, -1), "1,557.75"},
        // Farah's 200 and Ghani's 100 received, the panel's 801 deposited; Kamran's 100 paid.
        {report, "bank: debit", tb.figure({"130001 | HBL Main"}, 3), "1,101.00"},
        {report, "bank: credit", tb.figure({"130001 | HBL Main"}, 4), "100.00"},
        // The panel: 99 tax and 100 bad debts; the claim of 1,000 its income.
        {report, "tax", tb.figure({"140631 | W.H Tax Deducted"}, -1), "99.00"},
        {report, "bad debts", tb.figure({"520631 | Bad Debts"}, -1), "100.00"},
        {report, "panel income", tb.figure({"420631 | Panel Income"}, -1), "1,000.00"},
        // The first Medical Store: sale 10, return 3; the second: sale 5.
        {report, "first store: closing", tb.figure({"220011 | Medical Store"}, -1), "7.00"},
        {report, "second store: closing", tb.figure({"220012 | Medical Store"}, -1), "5.00"},
        {report, "both sides", tb.figure({"Total ("}, 2), tb.figure({"Total ("}, 3)},
    });
}

// Every document that names a patient counts for him on its side: Farah owes 1,000 + 50 - 600 =
// 450 in his balance, his ledger and the treatment balances alike; Ghani's bank receipt under one
// net counter line is his payment (owed 100 back), Kamran's refund money he owes (100); Lubna's
// cents leave 0, so she is listed nowhere; the panel's claim and settlement are the company's
// (its account 1,000 then 0), never Nadia's.
TEST_F(Hospital, APatientsBalanceCountsEveryDocumentThatNamesHim) {
    const Printed list = printed(QStringLiteral("frm_rpt_PatientSummryReport"),
                                 [&](frame::ReportWindow* w) { onToday(*this, w); });
    showPrinted("balances", list);
    const QString balances = QStringLiteral("Patients current balances");
    expectFigures({
        {balances, "Farah: debit", list.figure({"Farah Naz"}, 3), "1,050.00"},
        {balances, "Farah: credit", list.figure({"Farah Naz"}, 4), "600.00"},
        {balances, "Farah: closing", list.figure({"Farah Naz"}, 5), "450.00"},
        {balances, "Lubna listed", list.has({"Lubna Shah"}) ? "listed" : "not listed",
         "not listed"},
        {balances, "Nadia listed", list.has({"Nadia Hassan"}) ? "listed" : "not listed",
         "not listed"},
    });

    // The hospital ledger of each: its rows and its closing (a balance he owes prints Cr here).
    const auto ledgerOf = [&](qint64 patient) {
        return printed(
            QStringLiteral("frm_rpt_PatientWiseReceiptsReport"), [&](frame::ReportWindow* w) {
                onToday(*this, w);
                filter<ui::DataCombo>(w, "dbc_Patient")->setBoundText(QString::number(patient));
            });
    };
    const Printed farah = ledgerOf(601);
    showPrinted("Farah's ledger", farah);
    const QString ledger = QStringLiteral("Patient-wise hospital ledger");
    expectFigures({
        {ledger, "Farah: totals", farah.figure({"Total (5 entries)"}, -2), "1,050.00"},
        {ledger, "Farah: paid", farah.figure({"Total (5 entries)"}, -1), "600.00"},
        {ledger, "Farah: the bank receipt", farah.figure({"BR-"}, -2), "200.00"},
        {ledger, "Farah: closing", farah.figure({"Closing Balance"}, -1), "450.00 Cr"},
        {ledger, "Ghani: closing", ledgerOf(602).figure({"Closing Balance"}, -1), "100.00 Dr"},
        {ledger, "Kamran: closing", ledgerOf(603).figure({"Closing Balance"}, -1), "100.00 Cr"},
        {ledger, "Lubna: closing", ledgerOf(604).figure({"Closing Balance"}, -1), "0.00"},
    });
    const Printed nadia = ledgerOf(605);
    EXPECT_FALSE(nadia.has({"PJ-"})) << nadia.text().toStdString();
    expectFigures({{ledger, "Nadia: closing", nadia.figure({"Closing Balance"}, -1), "0.00"}});

    const Printed treatment = printed(QStringLiteral("frm_rpt_PatientTreatmentReport"),
                                      [&](frame::ReportWindow* w) { onToday(*this, w); });
    showPrinted("treatment balances", treatment);
    const QString packages = QStringLiteral("Treatment package balances");
    expectFigures({
        {packages, "Farah: package", treatment.figure({"Farah Naz"}, 2), "1,000.00"},
        {packages, "Farah: charged (the 'Cr' journal)", treatment.figure({"Farah Naz"}, 3),
         "50.00"},
        {packages, "Farah: received (300 + 100 + 200)", treatment.figure({"Farah Naz"}, 4),
         "600.00"},
        {packages, "Farah: balance", treatment.figure({"Farah Naz"}, 5), "450.00"},
        {packages, "Lubna listed", treatment.has({"Lubna Shah"}) ? "listed" : "not listed",
         "not listed"},
    });

    // Receipt Detail C: the 'Dr' journal counts as income, the 'Cr' one against it.
    const Printed detail =
        printed(QStringLiteral("frm_rpt_ReeceiptBookVouchersReport"), [&](frame::ReportWindow* w) {
            onToday(*this, w);
            w->Cbo_Style->setCurrentIndex(4);
        });
    showPrinted("receipt detail C", detail);
    const QString receipts = QStringLiteral("Receipt Detail C");
    expectFigures({
        {receipts, "Farah's 'Dr' journal", detail.figure({"| 1 | 601 | Farah Naz"}, -1), "100.00"},
        {receipts, "Farah's 'Cr' journal", detail.figure({"| 2 | 601 | Farah Naz | -"}, -1),
         "-50.00"},
    });

    const Printed company =
        printed(QStringLiteral("frm_rpt_AccountLedgerReport"), [&](frame::ReportWindow* w) {
            onToday(*this, w);
            filter<ui::DataCombo>(w, "dbc_AccountTitle")
                ->setBoundText(QString::number(reconciliation::kPanelReceivable));
        });
    showPrinted("panel company's ledger", company);
    const QString panel = QStringLiteral("Account ledger of the panel company");
    expectFigures({
        {panel, "after the claim", company.figure({"Claimed Bill of 605-Nadia Hassan"}, -1),
         "1,000.00 Dr"},
        {panel, "closing", company.figure({"Closing Balance"}, -1), "0.00"},
    });
}

// A sale and a return of one number are two bills, the return counted against the party; two
// parties of one title are two.
TEST_F(Hospital, ThePartyBillsPrintEachBillOfEachParty) {
    const auto allKinds = [&](frame::ReportWindow* w) {
        onToday(*this, w);
        filter<QComboBox>(w, "Cbo_Type")->setCurrentIndex(0);
    };
    const Printed detail = printed(QStringLiteral("frm_rpt_PartyWiseBillsReport"), allKinds);
    showPrinted("party bills", detail);
    const Printed summary = printed(QStringLiteral("frm_rpt_PartyWiseDailyBillsReport"), allKinds);
    showPrinted("party bills summary", summary);
    const QString bills = QStringLiteral("Party-wise bills detail");
    const QString sums = QStringLiteral("Party-wise bills summary");
    expectFigures({
        {bills, "sale No. 1", detail.figure({"No. SV-1"}, -1), "Net Bill 10.00"},
        {bills, "return No. 1", detail.figure({"No. SR-1"}, -1), "Net Bill 3.00"},
        {bills, "the first store", detail.has({"220011 Medical Store"}) ? "printed" : "missing",
         "printed"},
        {bills, "the second store", detail.has({"220012 Medical Store"}) ? "printed" : "missing",
         "printed"},
        // 10 - 3, then 5; in all 12.
        {bills, "the first store's total", detail.figure({"Party Total"}, -1), "7.00"},
        {bills, "total",
         detail.text().contains(QStringLiteral("\nTotal | 12.00\n")) ? "12.00" : detail.text(),
         "12.00"},
        {sums, "sale No. 1", summary.figure({"SV-1 |"}, 2), "10.00"},
        {sums, "return No. 1", summary.figure({"SR-1 |"}, 2), "3.00"},
        {sums, "the first store's total", summary.figure({"Party Total"}, 1), "7.00"},
        {sums, "bills", summary.figure({"Bills: 3"}, 1), "12.00"},
    });
    EXPECT_EQ(summary.text().count(QStringLiteral("\nMedical Store\n")), 2)
        << summary.text().toStdString();
}

// The other books of the clinic's cash and the statements of its unit: the cash in hand ledger
// and the daily transactions step and add up as the cash books do; the vouchers summary counts
// the 30 payments and 30 receipts by kind; the profit and loss of the unit is its 4,696.50 of
// income less 1,557.75 of supplies; the balance sheet carries the clinic's cash and the unit's
// result.
TEST_F(Hospital, TheClinicsOtherBooksAndStatementsReadItsMonth) {
    const auto clinic = [&](frame::ReportWindow* w) {
        onToday(*this, w);
        if (w->dbc_BusinessUnit)
            w->dbc_BusinessUnit->setBoundText(QString::number(reconciliation::kClinic));
    };
    for (const char* window :
         {"frm_rpt_AccountLedgerOverAllReport", "frm_rpt_DailyTransactionsReport"}) {
        const Printed book = printed(QLatin1String(window), clinic);
        showPrinted(window, book);
        const RunningBook rows = readRunningBook(book, 0);
        EXPECT_TRUE(rows.faults.isEmpty()) << window << ":\n"
                                           << rows.faults.join(QLatin1Char('\n')).toStdString();
        const QString report = QLatin1String(window);
        expectFigures({
            {report, "rows", QString::number(rows.rows), "60"},
            {report, "received by the rows", amountText(rows.received), "4,696.50"},
            {report, "paid by the rows", amountText(rows.paid), "1,557.75"},
            {report, "closing", book.figure({"Closing Cash"}, -1), "3,138.75 Dr"},
        });
    }
    const Printed summary = printed(QStringLiteral("frm_rpt_DailySummaryReport"), clinic);
    showPrinted("vouchers summary", summary);
    const Printed profit = printed(QStringLiteral("frm_rpt_ProfitLossReport"), clinic);
    showPrinted("profit and loss", profit);
    const Printed sheet = printed(QStringLiteral("frm_rpt_BalanceSheetReport"), clinic);
    showPrinted("balance sheet", sheet);
    expectFigures({
        {"Vouchers summary", "cash payments", summary.figure({"555 | Cash Payment"}, -1),
         "1,557.75"},
        {"Vouchers summary", "cash receipts", summary.figure({"777 | Cash Receipt"}, -1),
         "4,696.50"},
        {"Profit and loss", "supplies", profit.figure({"540901 | Hospital Supplies"}, -1),
         "1,557.75 Dr"},
        {"Profit and loss", "result", profit.figure({"Total | "}, -1), "3,138.75 Cr"},
        {"Balance sheet", "the clinic's cash", sheet.figure({"110009 | Clinic Cash"}, -1),
         "3,138.75 Dr"},
        {"Balance sheet", "the unit's result", sheet.figure({"Total City Clinic"}, -1),
         "3,138.75 Cr"},
    });
}

// The parties' balances and the panel's OPD bills of the day.
TEST_F(Hospital, ThePartiesBalancesAndThePanelsBillsReadTheirDocuments) {
    const Printed parties = printed(QStringLiteral("frm_rpt_PartyWiseEndingBalanceReport"),
                                    [&](frame::ReportWindow* w) { onToday(*this, w); });
    showPrinted("parties' balances", parties);
    const Printed panel = printed(QStringLiteral("frm_rpt_PanelOPDReport"),
                                  [&](frame::ReportWindow* w) { onToday(*this, w); });
    showPrinted("panel OPD bills", panel);
    expectFigures({
        {"Parties current balances", "the first Medical Store (10 - 3)",
         parties.figure({"220011 | Medical Store"}, -1), "7.00"},
        {"Parties current balances", "the second Medical Store",
         parties.figure({"220012 | Medical Store"}, -1), "5.00"},
        {"Panel OPD bills", "Nadia's claim", panel.figure({"Nadia Hassan"}, -1), "1,000.00"},
    });
}

} // namespace

namespace {

// Every report the program registers, and where its figures are checked against the documents
// of these days (the tables of this folder), or why they are not.
TEST(EveryReport, IsCheckedByATableOrSaysWhyNot) {
    const QHash<QString, QString> checked{
        {"frm_rpt_PatientAdmitRoomReport", "bills: TheDischargeListsPrintEachBillAsStored"},
        {"frm_rpt_ChargesReport", "bills: TheChargesReportTitlesAndTotalsEachBillByItsOwnLines"},
        {"frm_rpt_PatientSummryReport", "APatientsBalanceCountsEveryDocumentThatNamesHim"},
        {"frm_rpt_PatientWiseReceiptsReport", "APatientsBalanceCountsEveryDocumentThatNamesHim"},
        {"frm_rpt_PatientTreatmentReport", "APatientsBalanceCountsEveryDocumentThatNamesHim"},
        {"frm_rpt_ReeceiptBookVouchersReport", "APatientsBalanceCountsEveryDocumentThatNamesHim"},
        {"frm_rpt_AccountLedgerReport", "APatientsBalanceCountsEveryDocumentThatNamesHim, "
                                        "TheClinicsCashBooksAddUpAtEitherDecimalsAcrossTheirPages"},
        {"frm_rpt_PartyWiseBillsReport", "ThePartyBillsPrintEachBillOfEachParty"},
        {"frm_rpt_PartyWiseDailyBillsReport", "ThePartyBillsPrintEachBillOfEachParty"},
        {"frm_rpt_DayBookReport", "TheClinicsCashBooksAddUpAtEitherDecimalsAcrossTheirPages"},
        {"frm_rpt_TrialBalanceReport", "TheTrialBalancePrintsWhatTheDaysPostedAndBalances"},
        {"frm_rpt_AccountLedgerOverAllReport", "TheClinicsOtherBooksAndStatementsReadItsMonth"},
        {"frm_rpt_DailyTransactionsReport", "TheClinicsOtherBooksAndStatementsReadItsMonth"},
        {"frm_rpt_DailySummaryReport", "TheClinicsOtherBooksAndStatementsReadItsMonth"},
        {"frm_rpt_ProfitLossReport", "TheClinicsOtherBooksAndStatementsReadItsMonth"},
        {"frm_rpt_BalanceSheetReport", "TheClinicsOtherBooksAndStatementsReadItsMonth"},
        {"frm_rpt_PartyWiseEndingBalanceReport",
         "ThePartiesBalancesAndThePanelsBillsReadTheirDocuments"},
        {"frm_rpt_PanelOPDReport", "ThePartiesBalancesAndThePanelsBillsReadTheirDocuments"},
    };
    // What no table here reads, each with its reason.
    const QHash<QString, QString> notChecked{
        {"frm_rpt_COA", "the chart of accounts prints no figure"},
        {"frm_Rpt_PartiesReport", "the parties' register prints no figure"},
        {"frm_Rpt_RegionVsAreaReport", "the regions, areas and sectors print no figure"},
        {"frm_rpt_TestsInfoReport", "the lab tests' register: no booking is entered by these days"},
        {"frm_rpt_ProductsReport", "the products' register prints their prices, no document"},
        {"frm_rpt_PatientFollowupReport",
         "no follow-up is entered by these days; its receipts are those of the treatment "
         "balances (tests/treatments/patient_payments_test.cpp)"},
        {"frm_rpt_PanelBillReport", "no indoor panel bill is entered by these days"},
        {"frm_rpt_DrIncentiveReport",
         "the doctors' shares: the receipts of these days carry no share (the window's own "
         "tests, tests/receipt_expenses/doctor_incentive_window_test.cpp, print two doctors of "
         "one title)"},
        {"frm_rpt_AccountComparissionReport",
         "months compared: every document of these days is of one day, one month"},
        {"frm_rpt_SectorWiseAnalysisReport",
         "months compared by sector: every document of these days is of one month"},
        {"frm_rpt_SectorWiseSummarizeReport",
         "the sectors' parties: the parties of these days stand in no sector of their own"},
        {"frm_rpt_SubSidiarySheetReport",
         "the selected accounts' trial balance: the trial balance's figures, checked there"},
        {"frm_rpt_DailyVouchersReport",
         "the vouchers line by line: every line of these days is read by the cash books and "
         "the ledgers checked here"},
        {"frm_rpt_AccountLedgerPartyWiseReport",
         "a party's ledger: the parties' balances, checked here, are its closings"},
        {"frm_rpt_PartiesDetailLedgerReport",
         "the parties' detail ledger: the parties' balances, checked here, are its closings"},
        {"frm_rpt_PartyWiseSalRecReport",
         "the parties' summary ledger: the parties' balances, checked here, are its closings"},
        {"frm_rpt_InvoiceWiseDetailReport",
         "the invoices' lines: the party-wise bills, checked here, print the same lines"},
        {"frm_rpt_SalesSummaryReport",
         "the invoices' totals: the party-wise bills' summary, checked here, prints them"},
        {"frm_rpt_PurchaseSummaryReport", "no purchase is entered by these days"},
        {"frm_rpt_PurchaseAnalysisReport", "no purchase is entered by these days"},
        {"frm_rpt_RoruRorozuReport",
         "the day's purchases and sales as posted: the trial balance, checked here, holds the "
         "sales accounts' figures"},
        {"frm_rpt_ProductLedgerReport",
         "stock: the days here move no stock that is counted (no opening, cost posting off)"},
        {"frm_rpt_ProductWiseStockReport",
         "stock: the days here move no stock that is counted (no opening, cost posting off)"},
        {"frm_rpt_ProductSalePurchaseReport",
         "the movement listings: their totals are checked by the inventory reports' tests "
         "(tests/inventory_reports/product_reports_test.cpp)"},
        {"frm_rpt_ProductSalePurchaseReturnReport",
         "the movement listings: their totals are checked by the inventory reports' tests"},
        {"frm_rpt_ProductIssueReceiveReport", "no stock voucher is entered by these days"},
    };
    registerProgramWindows();
    QStringList missing;
    QSet<QString> reports;
    for (const QString& name : frame::RegisteredWindows()) {
        const bool report = frame::FindReport(name) ||
                            name.startsWith(QLatin1String("frm_rpt"), Qt::CaseInsensitive);
        if (!report)
            continue;
        reports.insert(name);
        if (!checked.contains(name) && !notChecked.contains(name))
            missing << name;
    }
    for (const QHash<QString, QString>* table : {&checked, &notChecked})
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            EXPECT_TRUE(reports.contains(it.key()))
                << "not a report window: " << it.key().toStdString();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "Reports that no table checks and no reason leaves out:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = notChecked.cbegin(); it != notChecked.cend(); ++it)
        EXPECT_FALSE(checked.contains(it.key())) << it.key().toStdString();
}

} // namespace
