// The books of cash: the cash book in its four styles, the daily transactions book and the cash
// in hand ledger: their cash accounts, openings, rows by style and filter, period texts, titles
// and printouts.
#include "AccountBooksFixture.h"
#include "ExpectedText.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "account_reports/CashBookSources.h"
#include "account_reports/frm_rpt_DailyTransactionsReport.h"
#include "account_reports/frm_rpt_DayBookReport.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"
#include "shell/frm_Main.h"
#include "staff/Cls_PayRoll.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Source = db::Statement (*)(const frame::ReportWindow&);

// Two units with their own cash: the main hospital on gCashAccount (Cash In Hand, opening 1000 in
// 2026 and a receipt of 500 on 1 March), the ward block on Petty Cash (opening 1500). On the
// working day, 10 March: a typed journal, a typed cash receipt of 250, two cash sales of one
// party posted by the system (40 and 60), a cash purchase posted by the system (CP-12 for purchase
// 34) and the ward's typed payment of 30 from its own cash.
class CashBookTest : public AccountBooksTest {
protected:
    static constexpr qint64 kCash = 110001;
    static constexpr qint64 kParty = 120002;
    static constexpr qint64 kSupplier = 210002;

    void SetUp() override {
        AccountBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        gCashAccount = kCash;
        gMyBusinessUnitID = kMainUnit;
        gDefaultCashBookReportStyle = QStringLiteral("Style A");
        conn().execute(
            QStringLiteral(
                "UPDATE gen_BusinessUnitsInfo SET CashAccount = ? WHERE BusinessUnitID = ?"),
            {kPettyCash, kWardUnit});
        addAccount(kParty, QStringLiteral("Walk-in Party"), QStringLiteral("ASSESTS"), 120000);
        addAccount(kSupplier, QStringLiteral("Drug Supplier"), QStringLiteral("LIABILITIES"),
                   210000);
        setOpening(session2026, kCash, 1000);
        voucher(QStringLiteral("CR-0"), QDate(2026, 3, 1), session2026, kMainUnit,
                {{kCash, 500}, {kIncome, -500}});
        voucher(QStringLiteral("JV-1"), day.date, session2026, kMainUnit,
                {{kSalaries, 100}, {kSupplier, -100}});
        voucher(QStringLiteral("CR-1"), day.date, session2026, kMainUnit,
                {{kCash, 250}, {kIncome, -250, "Canteen"}});
        document(QStringLiteral("SALES"), 7,
                 voucher(QStringLiteral("CR-2"), day.date, session2026, kMainUnit,
                         {{kCash, 40}, {kParty, -40}}, true));
        document(QStringLiteral("SALES"), 8,
                 voucher(QStringLiteral("CR-3"), day.date, session2026, kMainUnit,
                         {{kCash, 60}, {kParty, -60}}, true));
        document(QStringLiteral("PURCHASE"), 34,
                 voucher(QStringLiteral("CP-12"), day.date, session2026, kMainUnit,
                         {{kSupplier, 80}, {kCash, -80}}, true));
        voucher(QStringLiteral("CP-2"), day.date, session2026, kWardUnit,
                {{kSalaries, 30}, {kPettyCash, -30}});
        main_ = new frm_Main;
    }
    void TearDown() override {
        delete form_;
        delete main_;
        AccountBooksTest::TearDown();
    }

    // An inventory document whose posting wrote the cash voucher.
    void document(const QString& type, int number, qint64 cashVoucher) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, BusinessUnitID, "
                "Type, CashVoucherID) VALUES (?, ?, ?, ?, ?, ?)"),
            {number, day.date, session2026, kMainUnit, type, cashVoucher});
    }

    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        // One report window at a time: the one a case opened before goes.
        delete form_;
        form_ = testsupport::openReport(spec);
        QApplication::setActiveWindow(form_);
        return form_;
    }
    QCheckBox* check(const char* name) { return testsupport::named<QCheckBox>(form_, name); }
    void chooseUnit(std::optional<qint64> unit) {
        if (unit)
            form_->dbc_BusinessUnit->setBoundText(QString::number(*unit));
        else
            form_->dbc_BusinessUnit->clearChoice();
    }
    // The rows of a source as "number account debit credit" (and the document number when the
    // source has one), in their order.
    QStringList rows(Source source) {
        const db::Statement s = source(*form_);
        QStringList out;
        db::RecordSet rs = conn().query(s.sql, s.params);
        const bool documents = rs.fieldIndex(QStringLiteral("SalesVNo")) >= 0;
        for (; !rs.eof(); rs.moveNext()) {
            QString row = QStringLiteral("%1 %2 %3 %4")
                              .arg(rs.text("VoucherNo"))
                              .arg(rs.integer("AccountNo"))
                              .arg(rs.number("Debit"))
                              .arg(rs.number("Credit"));
            if (documents && !rs.value("SalesVNo").isNull())
                row += QStringLiteral(" ") + rs.text("SalesVNo");
            out << row;
        }
        return out;
    }
    // The rows of a source whose Dr/Cr names the other column from the one its amount stands in.
    QStringList sidesAgainstTheirAmounts(Source source) {
        const db::Statement s = source(*form_);
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext()) {
            const QString side = rs.text("DrOrCr");
            if (!side.isEmpty() && (side == QStringLiteral("Dr")) != (rs.number("Debit") != 0))
                out << QStringLiteral("%1 %2 %3")
                           .arg(rs.text("VoucherNo"))
                           .arg(rs.integer("AccountNo"))
                           .arg(side);
        }
        return out;
    }
    // The rows of a source as "number cash-after-the-row", in their order.
    QStringList balances(Source source) {
        const db::Statement s = source(*form_);
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2").arg(rs.text("VoucherNo")).arg(rs.number("CashBalance"));
        return out;
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

    frm_Main* main_ = nullptr;
    frame::ReportWindow* form_ = nullptr;
};

TEST_F(CashBookTest, OpensOnTheWorkingDayWithAllVouchersAndTheWorkstationsUnit) {
    open(account_reports::DayBookReport());
    EXPECT_EQ(form_->windowTitle(), " Cash Book Report");
    EXPECT_EQ(form_->lbl_Caption->text(), "Cash Book Report");
    EXPECT_EQ(form_->dbc_Session->currentText(), "2026");
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    EXPECT_EQ(form_->fromDate(), day.date);
    EXPECT_EQ(form_->toDate(), day.date);
    EXPECT_EQ(form_->cbo_Decimal->currentText(), "0");
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style A");
    EXPECT_EQ(form_->Cbo_Style->count(), 4);
    EXPECT_TRUE(check("ChK_AllVouchers")->isChecked());
    EXPECT_EQ(check("ChK_AllVouchers")->text(), "Include All Vouchers");
    EXPECT_FALSE(check("Chk_Summarize")->isChecked());
    EXPECT_EQ(check("Chk_Summarize")->text(), "Show  Summraize");
    // Show at once: the day book of the main hospital, the ward's payment left out.
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(120));
    const QString text = testsupport::shownPdfText(form_->CRViewer);
    EXPECT_TRUE(text.contains("Day Book Report")) << text.toStdString();
    EXPECT_FALSE(text.contains("CP-2 ")) << text.toStdString();
}

TEST_F(CashBookTest, TheDefaultStyleComesFromTheSettingAndAnUnknownOneOpensOnStyleA) {
    for (const auto& [setting, shown] : QList<std::pair<QString, QString>>{{"Style C", "Style C"},
                                                                           {"Style D", "Style D"},
                                                                           {"Style Z", "Style A"},
                                                                           {"", "Style A"}}) {
        gDefaultCashBookReportStyle = setting;
        open(account_reports::DayBookReport());
        EXPECT_EQ(form_->Cbo_Style->currentText(), shown) << setting.toStdString();
        delete form_;
        form_ = nullptr;
    }
}

// The rows of each source over the working day, by style and filters.
TEST_F(CashBookTest, TheRowsOfEachSourceByStyleAndFilter) {
    using namespace account_reports;
    struct Case {
        const char* what;
        int style;
        bool allVouchers;
        bool summarise;
        std::optional<qint64> unit;
        Source source;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"Style A: the cash contra lines, the typed journal exchanged",
         0,
         true,
         false,
         std::nullopt,
         CashBookSource,
         {"JV-1 510001 0 100", "JV-1 210002 100 0", "CR-1 410001 0 250", "CR-2 120002 0 40",
          "CR-3 120002 0 60", "CP-12 210002 80 0", "CP-2 510001 30 0"}},
        {"unticked: no other voucher",
         0,
         false,
         false,
         std::nullopt,
         CashBookSource,
         {"CR-1 410001 0 250", "CR-2 120002 0 40", "CR-3 120002 0 60", "CP-12 210002 80 0",
          "CP-2 510001 30 0"}},
        {"the ward's own cash: its payment once",
         0,
         true,
         false,
         kWardUnit,
         CashBookSource,
         {"CP-2 510001 30 0"}},
        {"the main unit: the other unit's lines left out",
         0,
         false,
         false,
         kMainUnit,
         CashBookSource,
         {"CR-1 410001 0 250", "CR-2 120002 0 40", "CR-3 120002 0 60", "CP-12 210002 80 0"}},
        {"Style B receipts: Cr contra lines and the journal's debit",
         1,
         true,
         false,
         std::nullopt,
         CashBookIncomeSource,
         {"JV-1 510001 0 100", "CR-1 410001 0 250", "CR-2 120002 0 40", "CR-3 120002 0 60"}},
        {"Style B payments: Dr contra lines only, posted ones too",
         1,
         true,
         false,
         std::nullopt,
         CashBookExpenseSource,
         {"CP-12 210002 80 0", "CP-2 510001 30 0"}},
        {"Style B receipts summarised per account",
         1,
         true,
         true,
         std::nullopt,
         CashBookIncomeSource,
         {" 120002 0 100", " 410001 0 250", " 510001 0 100"}},
        {"Style B payments summarised: the journal's credit exchanged",
         1,
         true,
         true,
         std::nullopt,
         CashBookExpenseSource,
         {" 210002 180 0", " 510001 30 0"}},
        {"Style C: typed cash lines, every other line, the documents' lines with their numbers",
         2,
         true,
         false,
         std::nullopt,
         CashBookSource,
         {"JV-1 510001 0 100", "JV-1 210002 100 0", "CR-1 410001 0 250", "CR-2 120002 0 40 SV-7",
          "CR-3 120002 0 60 SV-8", "CP-12 210002 80 0 PV-34", "CP-2 510001 30 0"}},
        {"Style C unticked keeps the documents' branch",
         2,
         false,
         false,
         std::nullopt,
         CashBookSource,
         {"CR-1 410001 0 250", "CR-2 120002 0 40 SV-7", "CR-3 120002 0 60 SV-8",
          "CP-12 210002 80 0 PV-34", "CP-2 510001 30 0"}},
        {"Style D receipts: the day's sales in one MMC-CR row",
         3,
         true,
         false,
         std::nullopt,
         CashBookIncomeWithDailySalesSource,
         {"CR-1 410001 0 250", "MMC-CR 120002 0 100"}},
        {"Style D payments: the purchase numbered with its document",
         3,
         true,
         false,
         std::nullopt,
         CashBookExpenseWithDocumentsSource,
         {"CP-12,PV-34 210002 80 0 PV-34", "CP-2 510001 30 0"}},
    };
    open(DayBookReport());
    for (const Case& c : cases) {
        form_->Cbo_Style->setCurrentIndex(c.style);
        check("ChK_AllVouchers")->setChecked(c.allVouchers);
        check("Chk_Summarize")->setChecked(c.summarise);
        chooseUnit(c.unit);
        EXPECT_EQ(rows(c.source), c.expected) << c.what;
        // An exchanged line's side is exchanged with its amount: "Dr" over the debit column.
        EXPECT_EQ(sidesAgainstTheirAmounts(c.source), QStringList()) << c.what;
    }
}

TEST_F(CashBookTest, TheCashAccountsFollowTheUnitAndTheOpeningSumsThem) {
    using account_reports::CashAccounts;
    EXPECT_EQ(CashAccounts(conn(), std::nullopt), QList<qint64>({kCash, kPettyCash}));
    EXPECT_EQ(CashAccounts(conn(), kWardUnit), QList<qint64>({kPettyCash}));
    EXPECT_EQ(CashAccounts(conn(), kMainUnit), QList<qint64>({kCash}));

    open(account_reports::DayBookReport());
    struct Case {
        const char* what;
        std::optional<qint64> unit;
        QDate from;
        bool session;
        double opening;
    };
    const QList<Case> cases = {
        {"no unit: both cash accounts before the day", std::nullopt, day.date, true, 1500 + 1500},
        {"the main unit: Cash In Hand", kMainUnit, day.date, true, 1500},
        {"the ward: Petty Cash", kWardUnit, day.date, true, 1500},
        {"the session's start: the stored openings", std::nullopt, QDate(2026, 1, 1), true,
         1000 + 1500},
        {"a day with no earlier line: the session opening", kMainUnit, QDate(2026, 1, 2), true,
         1000},
        // The earliest session's openings (Petty Cash 1000 in 2025, Cash In Hand none) and every
        // line since (the receipt of 500).
        {"no session: the whole ledger", std::nullopt, day.date, false, 1000 + 500},
    };
    for (const Case& c : cases) {
        chooseUnit(c.unit);
        if (c.session)
            form_->dbc_Session->setBoundText(QString::number(session2026));
        else
            form_->dbc_Session->clearChoice();
        form_->dtp_To->setDate(day.date);
        form_->dtp_From->setDate(c.from);
        EXPECT_DOUBLE_EQ(account_reports::OpeningCash(*form_), c.opening) << c.what;
    }
}

TEST_F(CashBookTest, ThePeriodTextTheTitleAndTheSummarisedLayout) {
    open(account_reports::DayBookReport());
    const frame::ReportSpec& spec = form_->spec();
    form_->dtp_From->setDate(QDate(2026, 3, 1));
    form_->dtp_To->setDate(day.date);
    form_->Cbo_Style->setCurrentIndex(3);
    EXPECT_EQ(form_->CriteriaText(), "Cash Book Report, Session : 2026, B-Unit : Main Hospital,  "
                                     "From: 01-Mar-2026 To 10-Mar-2026");
    form_->dtp_From->setDate(day.date);
    form_->dtp_To->setDate(day.date);
    form_->Cbo_Style->setCurrentIndex(0);
    EXPECT_EQ(form_->CriteriaText(), "Session : 2026, B-Unit : Main Hospital, Dated: 10-Mar-2026");
    form_->dbc_Session->clearChoice();
    chooseUnit(std::nullopt);
    EXPECT_EQ(form_->CriteriaText(), "Dated: 10-Mar-2026");
    form_->Cbo_Style->setCurrentIndex(1);
    EXPECT_EQ(form_->CriteriaText(), "Cash Book Report, Dated: 10-Mar-2026");

    EXPECT_EQ(spec.titleOf(*form_), "Day Book Report");
    check("ChK_AllVouchers")->setChecked(false);
    EXPECT_EQ(spec.titleOf(*form_), "Cash Book Report");

    // The summarise box chooses the summary layout in "Style B" only.
    check("Chk_Summarize")->setChecked(true);
    for (int style = 0; style < 4; ++style) {
        form_->Cbo_Style->setCurrentIndex(style);
        EXPECT_EQ(spec.layoutOf(*form_), style == 1 ? "DayBookSummary" : "") << style;
    }
}

// One subreport of a name, however often it is asked for.
TEST(CashBookLayouts, ASubreportByNameIsTheSameSubreport) {
    report::ReportObject rpt = report::ReportLibrary::instance().open(QStringLiteral("DayBookB"));
    rpt.OpenSubreport(QStringLiteral("Sub_Income.rpt")).ParameterFields().Item(1).SetValue(2);
    EXPECT_EQ(rpt.OpenSubreport(QStringLiteral("Sub_Income.rpt"))
                  .ParameterFields()
                  .Item(1)
                  .value()
                  .toInt(),
              2);
    EXPECT_EQ(rpt.OpenSubreport(QStringLiteral("sub_income.rpt"))
                  .ParameterFields()
                  .Item(1)
                  .value()
                  .toInt(),
              2);
}

TEST_F(CashBookTest, TheTransactionsBookNeverListsACashLine) {
    open(account_reports::DailyTransactionsReport());
    EXPECT_EQ(form_->windowTitle(), "  Daily Transactions Book Report.");
    EXPECT_EQ(form_->lbl_Caption->text(), "Daily Transactions Report");
    EXPECT_FALSE(form_->dbc_BusinessUnit->hasChoice());
    EXPECT_EQ(form_->fromDate(), day.date);
    EXPECT_EQ(form_->toDate(), day.date);
    // Every unit's cash account is a cash account: neither the receipts' cash lines nor the
    // ward's petty cash line is listed.
    EXPECT_EQ(rows(account_reports::DailyTransactionsSource),
              QStringList({"JV-1 510001 0 100", "JV-1 210002 100 0", "CR-1 410001 0 250",
                           "CR-2 120002 0 40", "CR-3 120002 0 60", "CP-12 210002 80 0",
                           "CP-2 510001 30 0"}));
    EXPECT_EQ(sidesAgainstTheirAmounts(account_reports::DailyTransactionsSource), QStringList());
    voucher(QStringLiteral("JV-2"), day.date, session2026, kMainUnit,
            {{kCash, 300}, {kIncome, -300}});
    EXPECT_EQ(rows(account_reports::DailyTransactionsSource).last(), "JV-2 410001 300 0");

    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(100));
    form_->dtp_From->setDate(QDate(2026, 3, 11));
    form_->dtp_To->setDate(QDate(2026, 3, 11));
    show();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), "No Data Found To Preview Report....");
    EXPECT_EQ(messages().messages().last().title, "Preview Report");
}

// Showing the transactions book or the day book of a month reads what its pieces share (the cash
// accounts, the session's months) once, the statements prepared before: the round trips of the
// program's own connection are pinned, so a build that asks the server more often fails here.
TEST_F(CashBookTest, AMonthsBooksAreBuiltInTheirRoundTripsOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    const auto trips = [&](int style) {
        if (style >= 0)
            form_->Cbo_Style->setCurrentIndex(style);
        form_->dtp_From->setDate(QDate(2026, 3, 1));
        form_->dtp_To->setDate(QDate(2026, 3, 31));
        show(); // every statement prepared once
        const qint64 before = conn().roundTrips();
        show();
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        return conn().roundTrips() - before;
    };
    // The cash accounts (every unit's), then in one round trip each one's opening and their
    // movement over the period for the closing cash (the running balance of each piece counts
    // within the pieces' own reads).
    open(account_reports::DailyTransactionsReport());
    EXPECT_EQ(trips(-1), 2);
    // The unit's cash account, then its opening with the movement, and the window's rights (read
    // while the first rows come); the subreports of Style B and Style D read nothing more.
    open(account_reports::DayBookReport());
    for (int style = 0; style < 4; ++style)
        EXPECT_EQ(trips(style), 3) << "style " << style;
}

// A day's vouchers are found within the numbers of the day's first and last voucher: one typed
// later for an earlier day is listed on its day, and the vouchers numbered between (of another
// day) are not.
TEST_F(CashBookTest, AVoucherTypedLaterForAnEarlierDayIsListedOnItsDay) {
    voucher(QStringLiteral("CR-4"), QDate(2026, 3, 1), session2026, kMainUnit,
            {{kCash, 70}, {kIncome, -70}});
    voucher(QStringLiteral("JV-3"), QDate(2026, 3, 1), session2026, kMainUnit,
            {{kSalaries, 20}, {kSupplier, -20}});
    open(account_reports::DailyTransactionsReport());
    form_->dtp_From->setDate(QDate(2026, 3, 1));
    form_->dtp_To->setDate(QDate(2026, 3, 1));
    const QStringList firstDay = {"CR-0 410001 0 500", "CR-4 410001 0 70", "JV-3 510001 0 20",
                                  "JV-3 210002 20 0"};
    EXPECT_EQ(rows(account_reports::DailyTransactionsSource), firstDay);
    form_->dtp_To->setDate(QDate(2026, 3, 9));
    EXPECT_EQ(rows(account_reports::DailyTransactionsSource), firstDay);
    form_->dtp_From->setDate(day.date);
    form_->dtp_To->setDate(day.date);
    EXPECT_EQ(rows(account_reports::DailyTransactionsSource).size(), 7);
}

TEST_F(CashBookTest, TheCashInHandLedgerListsEveryMovementOfCash) {
    open(account_reports::CashInHandLedgerReport());
    EXPECT_EQ(form_->windowTitle(), "  Cash In Hand Account Ledger Report");
    EXPECT_EQ(form_->lbl_Caption->text(), "Cash In Hand Account Ledger Report");
    voucher(QStringLiteral("JV-2"), day.date, session2026, kMainUnit,
            {{kCash, 300}, {kIncome, -300}});
    // Credit is cash received, Debit cash paid; the journal's cash line exchanged.
    EXPECT_EQ(rows(account_reports::CashInHandLedgerSource),
              QStringList({"CR-1 410001 0 250", "CR-2 120002 0 40", "CR-3 120002 0 60",
                           "CP-12 210002 80 0", "CP-2 510001 30 0", "JV-2 110001 0 300"}));
    chooseUnit(kWardUnit);
    EXPECT_EQ(rows(account_reports::CashInHandLedgerSource), QStringList({"CP-2 510001 30 0"}));
    // A day with no earlier line opens with the session's opening, not 0.
    chooseUnit(kMainUnit);
    form_->dtp_From->setDate(QDate(2026, 1, 2));
    EXPECT_DOUBLE_EQ(account_reports::OpeningCash(*form_), 1000);
    // An empty period still shows the ledger.
    form_->dtp_From->setDate(QDate(2026, 3, 11));
    form_->dtp_To->setDate(QDate(2026, 3, 11));
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    const QString text = testsupport::shownPdfText(form_->CRViewer);
    // 1000 + 500 on 1 March and the day's 250 + 40 + 60 - 80 + 300.
    for (const char* shown : {"From: 11-Mar-2026 To 11-Mar-2026", "Opening Cash 2,070.00 Dr",
                              "Closing Cash 2,070.00 Dr"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << text.toStdString();
}

// A day of every voucher that moves cash, beside the typed cash vouchers: a counter receipt's
// cash voucher posted by the system and listed by no style of documents, a staff advance, a loan
// and a payroll with its salary voucher as the staff postings write them (on gCashAccount), and a
// typed journal on the cash. Every book and style closes on the cash the ledger holds after the
// day, which is what the next day opens with; the rows stay those of their sources.
class CashOfEveryVoucher : public CashBookTest {
protected:
    static constexpr qint64 kStaff = 120101;
    const QDate busy{2026, 3, 12};

    void SetUp() override {
        CashBookTest::SetUp();
        if (HasFatalFailure())
            return;
        addAccount(kStaff, QStringLiteral("Staff Advances"), QStringLiteral("ASSESTS"), 120000);
        const qint64 employee = conn().insertReturningId(
            QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, AccountNo) VALUES "
                           "(21, 'Nurse Amna', ?)"),
            {kStaff}, QStringLiteral("EmployeeID"));
        voucher(QStringLiteral("JV-2"), busy, session2026, kMainUnit,
                {{kCash, 15}, {kIncome, -15}});
        voucher(QStringLiteral("CR-5"), busy, session2026, kMainUnit,
                {{kCash, 300}, {kIncome, -300}});
        voucher(QStringLiteral("CP-6"), busy, session2026, kMainUnit,
                {{kSalaries, 50}, {kCash, -50}});
        voucher(QStringLiteral("CR-7"), busy, session2026, kMainUnit, {{kCash, 70}, {kIncome, -70}},
                true);
        for (const char* type : {"ADVANCE", "LOAN"}) {
            const qint64 advance = conn().insertReturningId(
                QStringLiteral(
                    "INSERT INTO data_EmpAdvanceInfo (AdvanceDate, AdvanceVNo, SessionID, "
                    "BusinessUnitID, StaffGroupID, Type, AdvanceType) VALUES (?, 1, ?, ?, 1, ?, "
                    "'ADVANCE')"),
                {busy, session2026, kMainUnit, QString::fromLatin1(type)},
                QStringLiteral("AdvanceID"));
            conn().execute(QStringLiteral("INSERT INTO data_EmpAdvanceDetail (AdvanceID, "
                                          "EmployeeID, Amount) VALUES (?, ?, ?)"),
                           {advance, employee, type == QLatin1String("LOAN") ? 200 : 500});
            post(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, advance);
        }
        // Paid 400, and the loan's 100 taken back through the salary voucher.
        const qint64 payRoll = conn().insertReturningId(
            QStringLiteral("INSERT INTO data_EmpPayRollInfo (PayRollDate, PayRollVNo, SessionID, "
                           "BusinessUnitID, StaffGroupID, PayRollMonth, TotalPayable, "
                           "TotalOverTime, TotalSecurity, TotalLoan) VALUES (?, 1, ?, ?, 1, '3', "
                           "400, 0, 0, 100)"),
            {busy, session2026, kMainUnit}, QStringLiteral("PayRollID"));
        conn().execute(QStringLiteral("INSERT INTO data_EmpPayRollDetail (PayRollID, EmployeeID, "
                                      "Gross, Loan, Security, OverTime, Payable) VALUES (?, ?, "
                                      "500, 100, 0, 0, 400)"),
                       {payRoll, employee});
        post(&Cls_PayRoll::Add_PayRollVoucher, payRoll);
    }
    void post(bool (Cls_PayRoll::*step)(db::Connection&, qint64), qint64 id) {
        Cls_PayRoll posting;
        db::Transaction t(conn());
        ASSERT_TRUE((posting.*step)(conn(), id)) << posting.refusal().toStdString();
        t.commit();
    }
    // The cash the ledger holds after a day: the cash accounts' openings and every line on them.
    double ledgerCash(const QList<qint64>& accounts, const QDate& through) {
        double cash = 0;
        for (const qint64 account : accounts)
            cash += conn()
                        .scalar(QStringLiteral(
                                    "SELECT COALESCE(SUM(OpeningBal), 0) + (SELECT "
                                    "COALESCE(SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE "
                                    "0 - d.Amount END), 0) FROM VoucherDetails d INNER JOIN "
                                    "Voucher v ON v.VoucherID = d.VoucherID WHERE d.AccountNo = "
                                    "? AND v.SessionID = ? AND v.VoucherDate < ?) FROM "
                                    "SessionBalances WHERE AccountNo = ? AND SessionID = ?"),
                                {account, session2026, through.addDays(1), account, session2026})
                        .toDouble();
        return cash;
    }
    QString closingShown() {
        const QString text = testsupport::shownPdfText(form_->CRViewer);
        const qsizetype at = text.indexOf(QStringLiteral("Closing Cash "));
        return at < 0 ? text : text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
    }
};

TEST_F(CashOfEveryVoucher, EveryBookClosesOnTheLedgersCashAndTheNextDayOpensThere) {
    // 3,240 before the day (the hand figures of the fixture); then 15 + 300 - 50 + 70 - 500 -
    // 200 - 400 + 100 on Cash In Hand.
    EXPECT_DOUBLE_EQ(ledgerCash({kCash, kPettyCash}, busy), 2575);
    EXPECT_DOUBLE_EQ(ledgerCash({kCash}, busy), 1105);
    struct Case {
        frame::ReportSpec (*spec)();
        int style;
        bool allVouchers;
        bool summarise;
    };
    QList<Case> cases;
    for (int style = 0; style < 4; ++style)
        for (const bool all : {true, false})
            cases.append({account_reports::DayBookReport, style, all, false});
    cases.append({account_reports::DayBookReport, 1, true, true});
    cases.append({account_reports::DailyTransactionsReport, -1, true, false});
    cases.append({account_reports::CashInHandLedgerReport, -1, true, false});
    for (const Case& c : cases) {
        open(c.spec());
        if (c.style >= 0) {
            form_->Cbo_Style->setCurrentIndex(c.style);
            check("ChK_AllVouchers")->setChecked(c.allVouchers);
            check("Chk_Summarize")->setChecked(c.summarise);
        }
        form_->cbo_Decimal->setCurrentIndex(2);
        for (const std::optional<qint64> unit :
             {std::optional<qint64>(), std::optional(kMainUnit)}) {
            const QString what = QStringLiteral("%1 style %2%3%4, unit %5")
                                     .arg(form_->objectName())
                                     .arg(c.style)
                                     .arg(c.allVouchers ? " all vouchers" : "")
                                     .arg(c.summarise ? " summarised" : "")
                                     .arg(unit.value_or(0));
            chooseUnit(unit);
            form_->dtp_From->setDate(busy);
            form_->dtp_To->setDate(busy);
            const double cash = unit ? 1105 : 2575;
            show();
            EXPECT_TRUE(messages().messages().isEmpty()) << what.toStdString();
            EXPECT_EQ(closingShown(),
                      QStringLiteral("Closing Cash %1 Dr").arg(unit ? "1,105.00" : "2,575.00"))
                << what.toStdString();
            EXPECT_DOUBLE_EQ(account_reports::OpeningCash(*form_, busy.addDays(1)), cash)
                << what.toStdString();
        }
        delete form_;
        form_ = nullptr;
    }
}

// The cash after each row is the ledger's after the row's voucher: the advance paid out lowers
// it where the transactions book lists the advance's other line, the journal's cash raises it.
TEST_F(CashOfEveryVoucher, TheCashAfterARowIsTheLedgersAfterItsVoucher) {
    open(account_reports::DailyTransactionsReport());
    form_->dtp_From->setDate(busy);
    form_->dtp_To->setDate(busy);
    const QString payment =
        conn()
            .scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherNo LIKE 'CP-%' AND "
                                   "VoucherDate = ? AND ReadOnly = 1"),
                    {busy})
            .toString();
    EXPECT_EQ(balances(account_reports::DailyTransactionsSource),
              QStringList({"JV-2 3255", "CR-5 3555", "CP-6 3505", "CR-7 3575", "AP-1 3075",
                           "LP-1 2875", payment + " 2475", "SP-1 2575"}));
    // A day book of the typed vouchers only: the cash of each voucher no row lists is a row of
    // its own, so the balance steps at a row every time.
    open(account_reports::DayBookReport());
    chooseUnit(std::nullopt);
    check("ChK_AllVouchers")->setChecked(false);
    form_->dtp_From->setDate(busy);
    form_->dtp_To->setDate(busy);
    EXPECT_EQ(balances(account_reports::CashBookSource),
              QStringList({"JV-2 3255", "CR-5 3555", "CP-6 3505", "CR-7 3575", "AP-1 3075",
                           "LP-1 2875", payment + " 2475", "SP-1 2575"}));
    // Read in pieces of days, each counts from the cash the days before it left.
    form_->dtp_From->setDate(QDate(2026, 3, 9));
    form_->dtp_To->setDate(busy);
    QStringList pieces;
    for (const db::Statement& piece : form_->BuildStatementPieces())
        for (db::RecordSet rs = conn().query(piece.sql, piece.params); !rs.eof(); rs.moveNext())
            pieces
                << QStringLiteral("%1 %2").arg(rs.text("VoucherNo")).arg(rs.number("CashBalance"));
    EXPECT_EQ(pieces, balances(account_reports::CashBookSource));
    EXPECT_EQ(pieces.last(), QStringLiteral("SP-1 2575"));
}

// On paper, the cash book of the typed vouchers explains its running balance by its rows: the
// staff advance that no row lists prints as a row of its own with the cash it paid, and the
// opening with the rows' receipts and payments makes the closing.
TEST_F(CashOfEveryVoucher, TheCashBooksPrintedRowsExplainItsBalance) {
    open(account_reports::DayBookReport());
    chooseUnit(std::nullopt);
    check("ChK_AllVouchers")->setChecked(false);
    form_->dtp_From->setDate(busy);
    form_->dtp_To->setDate(busy);
    show();
    const QString text = testsupport::shownPdfText(form_->CRViewer);
    // 3,240 + 485 received - 1,150 paid = 2,575.
    for (const char* shown :
         {"Opening Cash 3,240.00 Dr",
          "12-Mar-2026 JV-2 Cash of the voucher Voucher JV-2 Cr 15.00 3,255.00 Dr",
          "12-Mar-2026 AP-1 Cash of the voucher Auto APV Voucher Dr 500.00 3,075.00 Dr",
          "12-Mar-2026 LP-1 Cash of the voucher Auto APV Voucher Dr 200.00 2,875.00 Dr",
          "12-Mar-2026 SP-1 Cash of the voucher Auto Account Voucher Cr 100.00 2,575.00 Dr",
          "Total (8 entries) 1,150.00 485.00", "Closing Cash 2,575.00 Dr"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << text.toStdString();
}

// The cash after each row of a voucher of several lines is the cash after that line: a payment
// of three lines lowers it line by line, a receipt of two raises it so, in the order the lines
// were entered, each book alike.
TEST_F(CashOfEveryVoucher, TheCashStepsLineByLineWithinOneVoucher) {
    const QDate next = busy.addDays(1);
    voucher(QStringLiteral("CP-8"), next, session2026, kMainUnit,
            {{kSalaries, 10}, {kSupplier, 20}, {kPettyCash, 30}, {kCash, -60}});
    voucher(QStringLiteral("CR-9"), next, session2026, kMainUnit,
            {{kCash, 100}, {kIncome, -70}, {kParty, -30}});
    // 2,575 before the day. Petty Cash is a cash account: the 30 paid into it stays cash, and
    // its line is no row of the books.
    const QStringList expected{"CP-8 510001 2565", "CP-8 210002 2545", "CR-9 410001 2615",
                               "CR-9 120002 2645"};
    using Spec = frame::ReportSpec (*)();
    const std::pair<Spec, Source> books[] = {
        {account_reports::DailyTransactionsReport, account_reports::DailyTransactionsSource},
        {account_reports::DayBookReport, account_reports::CashBookSource}};
    for (const auto& [spec, source] : books) {
        open(spec());
        chooseUnit(std::nullopt);
        form_->dtp_From->setDate(next);
        form_->dtp_To->setDate(next);
        const db::Statement s = source(*form_);
        QStringList lines;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2 %3")
                         .arg(rs.text("VoucherNo"))
                         .arg(rs.integer("AccountNo"))
                         .arg(rs.number("CashBalance"));
        EXPECT_EQ(lines, expected) << form_->objectName().toStdString();
    }
}

// Each layout with the day's rows: the opening, the running cash balance, the totals and the
// closing cash, with two decimals.
TEST_F(CashBookTest, ThePrintoutsReadAsTheyAlwaysHave) {
    struct Case {
        frame::ReportSpec (*spec)();
        int style;
        bool summarise;
        const char* file;
    };
    const QList<Case> cases = {
        {account_reports::DayBookReport, 0, false, "day_book_a"},
        {account_reports::DayBookReport, 1, false, "day_book_b"},
        {account_reports::DayBookReport, 1, true, "day_book_summary"},
        {account_reports::DayBookReport, 2, false, "day_book_c"},
        {account_reports::DayBookReport, 3, false, "day_book_d"},
        {account_reports::DailyTransactionsReport, -1, false, "daily_transactions"},
        {account_reports::CashInHandLedgerReport, -1, false, "cash_in_hand"},
    };
    for (const Case& c : cases) {
        open(c.spec());
        chooseUnit(std::nullopt);
        if (c.style >= 0) {
            form_->Cbo_Style->setCurrentIndex(c.style);
            check("Chk_Summarize")->setChecked(c.summarise);
        }
        form_->cbo_Decimal->setCurrentIndex(2);
        show();
        EXPECT_TRUE(messages().messages().isEmpty())
            << c.file << messages().lastText().toStdString();
        testsupport::expectSameText(
            QStringLiteral("tests/account_reports/expected/%1.txt").arg(c.file),
            testsupport::shownPdfText(form_->CRViewer));
        delete form_;
        form_ = nullptr;
    }
}

} // namespace
