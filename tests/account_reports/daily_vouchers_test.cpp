// The daily vouchers and the vouchers summary: their filters and first activation, the lines by
// kind, entry, group and account, the document numbers, the sixteen summary lines, the titles,
// criteria texts and printouts.
#include "AccountBooksFixture.h"
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "account_reports/frm_rpt_DailySummaryReport.h"
#include "account_reports/frm_rpt_DailyVouchersReport.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"
#include "shell/frm_Main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// On the working day, 10 March, in the main hospital unless said: a typed cash payment CP-1 of
// 200, a cash payment CP-5 of 80 posted for purchase 34, a cash receipt CR-7 of 120 posted for
// counter receipt 55, a typed cash receipt CR-9 of 40, a typed journal JV-1 of 100, a sale SV-3
// (the party 500, the sales account 450, the discount 50), a typed bank payment BP-1 of 70 and the
// ward's typed payment CP-2 of 30 from its own petty cash.
class DailyVouchersTest : public AccountBooksTest {
protected:
    // SetUp adds the accounts below this one to the books itself. This one it only uses, so it has
    // to be there already once the base SetUp has run.
    static constexpr qint64 kCashInHand = 110001;
    static constexpr qint64 kBank = 110003;
    static constexpr qint64 kDebtor = 120002;
    static constexpr qint64 kCreditor = 210002;
    static constexpr qint64 kSales = 410002;
    static constexpr qint64 kDiscount = 410003;

    // The amounts here are the figures the tests below expect, so a changed or added voucher
    // changes the line lists, the summary and the printouts together.
    void SetUp() override {
        AccountBooksTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before anything is written to the books.
        if (HasFatalFailure())
            return;
        gCashAccount = kCashInHand;
        gSalesAccount = kSales;
        // The window opens on this unit: the tests find Main Hospital chosen, and no unit at all
        // when the number is not in the list.
        gMyBusinessUnitID = kMainUnit;
        // With petty cash as the ward's cash account, the line on 110002 of CP-2 counts as a cash
        // line, and a picked CP leaves it out just as it leaves out 110001 for the main unit.
        conn().execute(
            QStringLiteral(
                "UPDATE gen_BusinessUnitsInfo SET CashAccount = ? WHERE BusinessUnitID = ?"),
            {kPettyCash, kWardUnit});
        addAccount(kBank, QStringLiteral("City Bank"), QStringLiteral("ASSESTS"), 110000);
        addAccount(kDebtor, QStringLiteral("Walk-in Party"), QStringLiteral("ASSESTS"), 120000);
        addAccount(kCreditor, QStringLiteral("Drug Supplier"), QStringLiteral("LIABILITIES"),
                   210000);
        addAccount(kSales, QStringLiteral("Medicine Sales"), QStringLiteral("REVENUES"), 410000);
        addAccount(kDiscount, QStringLiteral("Sales Discount"), QStringLiteral("REVENUES"), 410000);
        const QDate d = day.date;
        const qint64 s = session2026;
        // A positive amount is a debit and a negative one a credit, and the lines of a voucher add
        // up to zero: here 200 on salaries against -200 on cash. The summary later counts this 200
        // as credit.
        voucher("CP-1", d, s, kMainUnit, {{kSalaries, 200}, {kCashInHand, -200}});
        // The trailing true makes the voucher a posted one, which the "Inv" filter keeps and "A/c"
        // leaves out. The returned id goes into CashVoucherID below, and through that link the
        // lines of CP-5 show PV-34.
        const qint64 purchase =
            voucher("CP-5", d, s, kMainUnit, {{kCreditor, 80}, {kCashInHand, -80}}, true);
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, BusinessUnitID, "
                "Type, CashVoucherID) VALUES (34, ?, ?, 1, 'PURCHASE', ?)"),
            {d, s, purchase});
        // Linked the same way, but from the receipts table, so the lines of CR-7 show RB-55. CR-9
        // below gets no such row and shows no document number.
        const qint64 receipt =
            voucher("CR-7", d, s, kMainUnit, {{kCashInHand, 120}, {kIncome, -120}}, true);
        conn().execute(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                           "CashVoucherID) VALUES (?, 55, ?, ?)"),
            {d, s, receipt});
        voucher("CR-9", d, s, kMainUnit, {{kCashInHand, 40}, {kIncome, -40}});
        voucher("JV-1", d, s, kMainUnit, {{kSalaries, 100}, {kCreditor, -100}});
        // Three lines, 500 - 450 - 50 = 0. The summary is expected to show only the 450 on the
        // sales account, neither the party's 500 nor the discount.
        voucher("SV-3", d, s, kMainUnit, {{kDebtor, 500}, {kSales, -450}, {kDiscount, -50}}, true);
        voucher("BP-1", d, s, kMainUnit, {{kCreditor, 70}, {kBank, -70}});
        voucher("CP-2", d, s, kWardUnit, {{kSalaries, 30}, {kPettyCash, -30}});
        main_ = new frm_Main;
    }
    // Runs even when SetUp gave up early. Both pointers are then still null, and deleting null
    // does nothing. The windows go before the base class takes down what it set up.
    void TearDown() override {
        delete form_;
        delete main_;
        AccountBooksTest::TearDown();
    }

    // Replaces form_ without deleting the window it held, so a test that opens a second one must
    // delete the first itself. The window is made active because QApplication::focusWidget() and
    // the focus changes in these tests depend on an active window.
    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        form_ = testsupport::openReport(spec);
        QApplication::setActiveWindow(form_);
        return form_;
    }
    QComboBox* kinds() { return testsupport::named<QComboBox>(form_, "Cbo_Type"); }
    // Picks a kind from the drop-down, as the user does.
    void pickKind(int entry) {
        // Goes through the popup and Return because setCurrentIndex on the combo would not emit
        // activated, the signal Qt keeps for a choice made by the user. The entry counts from 0: 0
        // is CP, 1 is CR and 2 is JV.
        QComboBox* combo = kinds();
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
        testsupport::keyClick(combo->view(), Qt::Key_Return);
    }
    // Types a kind and leaves the box, as the user does before Show.
    void typeKind(const QString& text) {
        // The old text is deleted first, so an empty text leaves the box empty and also undoes a
        // kind picked earlier.
        QLineEdit* edit = kinds()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        testsupport::keyClick(edit, Qt::Key_Delete);
        if (!text.isEmpty())
            testsupport::keyClicks(edit, text);
        // Moving the focus away ends the edit: a line edit reports editingFinished when it loses
        // the focus.
        form_->cmd_Show->setFocus();
    }
    // The lines as "number account" (and the document number where there is one).
    QStringList lines() {
        // Runs the statement the report builds from the window's present filters, so the lines can
        // be checked without printing. The order is the statement's own and counts in the
        // comparisons.
        const db::Statement s = account_reports::DailyVouchersSource(*form_);
        QStringList out;
        db::RecordSet rs = conn().query(s.sql, s.params);
        // Only some styles bring this column: the cases below see it in Styles C and D but not in
        // A. Despite its name it also carries receipt numbers, and its text has the prefix
        // already, as in PV-34 or RB-55.
        const bool documents = rs.fieldIndex(QStringLiteral("SalesVNo")) >= 0;
        for (; !rs.eof(); rs.moveNext()) {
            QString line =
                QStringLiteral("%1 %2").arg(rs.text("VoucherNo")).arg(rs.integer("AccountNo"));
            if (documents && !rs.value("SalesVNo").isNull())
                line += QStringLiteral(" ") + rs.text("SalesVNo");
            out << line;
        }
        return out;
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

    // Both windows belong to the fixture and are deleted in TearDown, so a test that deletes form_
    // early must set it back to null.
    frm_Main* main_ = nullptr;
    frame::ReportWindow* form_ = nullptr;
};

TEST_F(DailyVouchersTest, OpensOnStyleCTheWorkingDayAndNoKind) {
    open(account_reports::DailyVouchersReport());
    EXPECT_EQ(form_->windowTitle(), "  Daily Vouchers Report.");
    EXPECT_EQ(form_->lbl_Caption->text(), "Daily Vouchers Report");
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style C");
    EXPECT_TRUE(kinds()->isEditable());
    // The positions matter as well as the texts, since pickKind chooses by position.
    EXPECT_EQ(kinds()->count(), 14);
    EXPECT_EQ(kinds()->itemText(0), "CP");
    EXPECT_EQ(kinds()->itemText(13), "TV");
    EXPECT_EQ(kinds()->currentText(), "");
    EXPECT_EQ(testsupport::named<QComboBox>(form_, "Cbo_ReadOnly")->currentText(), "All");
    EXPECT_FALSE(testsupport::named<ui::DataCombo>(form_, "dbc_ParentAccount")->hasChoice());
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    EXPECT_EQ(form_->fromDate(), day.date);
    EXPECT_EQ(form_->toDate(), day.date);
    // This report has no box for decimals, so the pointer is null and must not be used here. The
    // summary report does have one.
    EXPECT_EQ(form_->cbo_Decimal, nullptr);
    EXPECT_EQ(QApplication::focusWidget(),
              testsupport::named<ui::DataCombo>(form_, "dbc_AccountTitle"));
    EXPECT_EQ(form_->CriteriaText(), "Session : 2026, B-Unit : Main Hospital, Dated: 10-Mar-2026");
    // With the fourth style, and neither session nor unit chosen, both parts drop out of the
    // criteria and the ledger's name leads. From and To are the same day, so a single date is
    // shown.
    form_->Cbo_Style->setCurrentIndex(3);
    form_->dbc_Session->clearChoice();
    form_->dbc_BusinessUnit->clearChoice();
    EXPECT_EQ(form_->CriteriaText(), "Party Transaction Ledger, Dated: 10-Mar-2026");
}

TEST_F(DailyVouchersTest, AWorkstationUnitNotListedChoosesNone) {
    // Must be set before the window opens, as the unit is chosen on opening.
    gMyBusinessUnitID = 99;
    open(account_reports::DailyVouchersReport());
    EXPECT_FALSE(form_->dbc_BusinessUnit->hasChoice());
}

// Typed text that matches an entry is not the entry picked, even once the combo chose it.
TEST_F(DailyVouchersTest, OnlyAKindPickedFromTheListCountsAsChosen) {
    open(account_reports::DailyVouchersReport());
    typeKind("CP");
    EXPECT_EQ(form_->chosenItem("Cbo_Type"), -1);
    EXPECT_EQ(form_->shownText("Cbo_Type"), "CP");
    pickKind(1);
    EXPECT_EQ(form_->chosenItem("Cbo_Type"), 1);
    EXPECT_EQ(form_->shownText("Cbo_Type"), "CR");
    // The box shows CR before and after; only the chosen position falls from 1 to -1. The
    // difference matters to the lines: a picked kind leaves out the cash lines in Styles C and D,
    // a typed one keeps them.
    typeKind("CR");
    EXPECT_EQ(form_->chosenItem("Cbo_Type"), -1);
}

TEST_F(DailyVouchersTest, TheLinesByKindEntryGroupAndAccount) {
    // One setting of the filters and the lines it must give. style and postedBy are positions in
    // their boxes: style 0 is A, 2 is C and 3 is D; postedBy 0 is all, 1 the typed vouchers and 2
    // the posted ones. A group or account of 0 means that filter is empty.
    struct Case {
        const char* what;
        int style;
        int picked; // -1: the kind typed as `typed`
        QString typed;
        int postedBy;
        qint64 group;
        qint64 account;
        QStringList expected;
    };
    // Both lines of CP-5 carry PV-34, because the purchase is linked to the voucher and not to one
    // line. CP-2 comes after CP-5, so the lines are not sorted by voucher number.
    const QStringList allCp = {"CP-1 510001",       "CP-1 110001", "CP-5 210002 PV-34",
                               "CP-5 110001 PV-34", "CP-2 510001", "CP-2 110002"};
    // CP-1 shows the rule for a picked kind: of its lines on 510001 and 110001, Style C keeps only
    // the first, while Style A keeps both. A picked JV has no cash line to lose. Typed text must
    // equal the whole kind apart from case and outer spaces, so J does not find JV, and % and _
    // are plain characters rather than wildcards. Group and account apply together: 410001 lies
    // outside group 510000, so that pair gives nothing.
    const QList<Case> cases = {
        {"CP picked in Style C: the counter lines only, every unit's cash left out",
         2,
         0,
         {},
         0,
         0,
         0,
         {"CP-1 510001", "CP-5 210002 PV-34", "CP-2 510001"}},
        {"CP picked in Style D",
         3,
         0,
         {},
         0,
         0,
         0,
         {"CP-1 510001", "CP-5 210002 PV-34", "CP-2 510001"}},
        {"CP picked in Style A keeps the cash lines",
         0,
         0,
         {},
         0,
         0,
         0,
         {"CP-1 510001", "CP-1 110001", "CP-5 210002", "CP-5 110001", "CP-2 510001",
          "CP-2 110002"}},
        {"CP typed keeps them", 2, -1, "CP", 0, 0, 0, allCp},
        {"typed text trimmed, case ignored", 2, -1, " cp ", 0, 0, 0, allCp},
        {"CR picked: the receipt's number",
         2,
         1,
         {},
         0,
         0,
         0,
         {"CR-7 410001 RB-55", "CR-9 410001"}},
        {"JV picked", 2, 2, {}, 0, 0, 0, {"JV-1 510001", "JV-1 210002"}},
        {"a typed J is no JV", 2, -1, "J", 0, 0, 0, {}},
        {"a typed % matches nothing", 2, -1, "%", 0, 0, 0, {}},
        {"a typed _ matches nothing", 2, -1, "_", 0, 0, 0, {}},
        {"A/c: the typed receipt only", 0, -1, "CR", 1, 0, 0, {"CR-9 110001", "CR-9 410001"}},
        {"Inv: the posted ones only",
         0,
         -1,
         {},
         2,
         0,
         0,
         {"CP-5 210002", "CP-5 110001", "CR-7 110001", "CR-7 410001", "SV-3 120002", "SV-3 410002",
          "SV-3 410003"}},
        {"A/c and CP",
         0,
         -1,
         "CP",
         1,
         0,
         0,
         {"CP-1 510001", "CP-1 110001", "CP-2 510001", "CP-2 110002"}},
        {"a group: the lines on its accounts",
         0,
         -1,
         {},
         0,
         510000,
         0,
         {"CP-1 510001", "JV-1 510001", "CP-2 510001"}},
        {"a group and an account outside it", 0, -1, {}, 0, 510000, kIncome, {}},
        {"one account", 2, -1, {}, 0, 0, kIncome, {"CR-7 410001 RB-55", "CR-9 410001"}},
    };
    // One window serves all the cases, so each pass sets style, kind, entry, group and account
    // anew; a filter left out would carry over from the case before.
    open(account_reports::DailyVouchersReport());
    // With no unit chosen the ward's CP-2 is listed beside the main hospital's vouchers.
    form_->dbc_BusinessUnit->clearChoice();
    auto* group = testsupport::named<ui::DataCombo>(form_, "dbc_ParentAccount");
    auto* account = testsupport::named<QLineEdit>(form_, "txt_AccountNo");
    for (const Case& c : cases) {
        form_->Cbo_Style->setCurrentIndex(c.style);
        if (c.picked >= 0)
            pickKind(c.picked);
        else
            typeKind(c.typed);
        testsupport::named<QComboBox>(form_, "Cbo_ReadOnly")->setCurrentIndex(c.postedBy);
        if (c.group)
            group->setBoundText(QString::number(c.group));
        else
            group->clearChoice();
        // The number is cleared by keyboard even when the case has none, or the last case's
        // account would go on filtering.
        account->setFocus();
        account->selectAll();
        testsupport::keyClick(account, Qt::Key_Delete);
        if (c.account)
            testsupport::typeInto(account, QString::number(c.account));
        // Not an ASSERT, so the remaining cases still run after one fails; the case's text tells
        // which it was.
        EXPECT_EQ(lines(), c.expected) << c.what;
    }
}

TEST_F(DailyVouchersTest, TheWardsCashPaymentByItsOwnCash) {
    open(account_reports::DailyVouchersReport());
    form_->dbc_BusinessUnit->setBoundText(QString::number(kWardUnit));
    pickKind(0);
    // The line on 110002 is left out although gCashAccount is 110001: the unit's own CashAccount
    // decides.
    EXPECT_EQ(lines(), QStringList({"CP-2 510001"}));
}

// Every style over the day, with the period's dates or the criteria.
// Most receipts and invoices of a ledger have no cash voucher. Once SQLite has statistics (as the
// program takes them), the document style still finds each line's receipt and invoice through
// the index of their cash links (which holds the links there are), not by reading every receipt
// and invoice for every line, and lists what it listed without them.
TEST_F(DailyVouchersTest, WithStatisticsEachLineFindsItsDocumentsByTheirLinks) {
    if (conn().engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a plan of SQLite's";
    // One transaction for all 4,000 inserts; otherwise SQLite would commit each of them on its
    // own, which is far slower.
    db::Transaction t(conn());
    // Of 2,000 receipts and invoices one in a hundred has its cash voucher (of an earlier day).
    for (int i = 0; i < 2000; ++i) {
        // Links for i = 0, 100, ... 1900, so 20 rows in each table have one and the other 1,980
        // hold Null. The numbers from 900000 up stay clear of the day's vouchers, so these rows
        // add no document to the lines.
        const QVariant link = i % 100 == 0 ? QVariant(900000 + i) : QVariant();
        conn().execute(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                           "AccountVoucherID, CashVoucherID) VALUES (?, ?, ?, ?, ?)"),
            {day.date, 1000 + i, session2026, 800000 + i, link});
        conn().execute(
            QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, Type, "
                           "AccountVoucherID, CashVoucherID) VALUES (?, ?, ?, 'SALES', ?, ?)"),
            {1000 + i, day.date, session2026, 700000 + i, link});
    }
    t.commit();
    open(account_reports::DailyVouchersReport());
    // Position 2 is Style C, which shows the documents. In a style without them the plan would
    // have no receipts or invoices to look up, and the checks below would prove nothing.
    ASSERT_EQ(testsupport::named<QComboBox>(form_, "Cbo_Style")->currentIndex(), 2);
    // Taken before the statistics are made, to compare with the lines after them.
    const QStringList before = lines();
    // The next call takes statistics only where there are none, so older ones are dropped first.
    // The new ones then count the 4,000 rows just added.
    conn().execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
    db::analyseIfNeverAnalysed(conn());
    // Statements prepared before the statistics are let go, so the second lines() is planned with
    // them.
    conn().clearPreparedStatements();
    const db::Statement s = account_reports::DailyVouchersSource(*form_);
    QStringList plan;
    // SQLite answers with one row for each step of its plan. The detail text begins with SCAN
    // where a table or index is read through, and with SEARCH where rows are found by a key.
    for (db::RecordSet rs = conn().query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
         !rs.eof(); rs.moveNext())
        plan << rs.text("detail");
    EXPECT_EQ(plan.filter(QStringLiteral("SCAN")), QStringList())
        << plan.join(QLatin1Char('\n')).toStdString();
    // One step for the receipts and one for the invoices, each naming the cash link.
    EXPECT_EQ(plan.filter(QStringLiteral("CashVoucher")).size(), 2)
        << plan.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(), before);
    EXPECT_TRUE(before.contains(QStringLiteral("CR-7 110001 RB-55")))
        << before.join(QLatin1Char(',')).toStdString();
}

TEST_F(DailyVouchersTest, ThePrintoutsReadAsTheyAlwaysHave) {
    for (int style = 0; style < 4; ++style) {
        // A new window for each style, so nothing set or shown for one style reaches the next.
        open(account_reports::DailyVouchersReport());
        form_->dbc_BusinessUnit->clearChoice();
        form_->Cbo_Style->setCurrentIndex(style);
        show();
        // Show must not have raised a message; if it did, its text is printed with the failure.
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(120));
        // Styles 0 to 3 compare with the files ending in a, b, c and d.
        testsupport::expectSameText(
            QStringLiteral("tests/account_reports/expected/daily_vouchers_%1.txt")
                .arg(QChar('a' + style)),
            testsupport::shownPdfText(form_->CRViewer));
        delete form_;
        // Without this, TearDown would delete the last window a second time.
        form_ = nullptr;
    }
}

class VouchersSummaryTest : public DailyVouchersTest {
protected:
    // The sixteen lines as "number credit debit", a Null sum as "-".
    QStringList summary() {
        const db::Statement s = account_reports::VouchersSummarySource(*form_);
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext()) {
            // Keeps Null apart from 0. In the day's figures each line has a plain 0 on the side it
            // does not use, while "-" stands on its own side when no voucher line fell into the
            // sum.
            const auto amount = [&rs](const char* field) {
                const QVariant v = rs.value(QString::fromLatin1(field));
                return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble());
            };
            // Checked inside the helper, so each call of summary() tests it for the lines it
            // reads.
            EXPECT_EQ(rs.number("Opening"), 0);
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs.integer("AccountNo"))
                       .arg(amount("Credit"), amount("Debit"));
        }
        return out;
    }
};

TEST_F(VouchersSummaryTest, SixteenLinesEachOfItsKindAndSide) {
    open(account_reports::VouchersSummaryReport());
    EXPECT_EQ(form_->windowTitle(), " Vouchers Summary Report");
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    EXPECT_EQ(form_->fromDate(), day.date);
    EXPECT_EQ(form_->toDate(), day.date);
    form_->dbc_BusinessUnit->clearChoice();
    // Typed and posted cash vouchers apart; the sale by its sales account's credit only; the bank
    // and journal kinds on both sides.
    EXPECT_EQ(summary(),
              QStringList({"111 0 -", "222 - 0", "333 450 0", "444 0 -", "555 230 0", "666 80 0",
                           "777 0 40", "888 0 120", "999 70 0", "1000 0 70", "2000 - 0", "3000 0 -",
                           "4000 0 100", "5000 100 0", "6000 0 -", "7000 - 0"}));
    // A number's prefix in other letters counts with its kind, as LIKE compares it.
    voucher("jv-2", day.date, session2026, kMainUnit, {{kSalaries, 25}, {kCreditor, -25}});
    EXPECT_EQ(summary().mid(12, 2), QStringList({"4000 0 125", "5000 125 0"}));
    form_->dbc_BusinessUnit->setBoundText(QString::number(kWardUnit));
    EXPECT_EQ(summary()[4], "555 30 0");
    // An empty period: still sixteen lines, every sum Null.
    form_->dtp_From->setDate(QDate(2026, 3, 11));
    EXPECT_EQ(form_->toDate(), day.date) << "changing From leaves To alone";
    const QStringList empty = summary();
    // Fatal, because the loop below would pass without checking anything if the list were empty.
    ASSERT_EQ(empty.size(), 16);
    // The first pattern finds a Null credit, which stands in the middle of the line, the second a
    // Null debit at its end.
    for (const QString& line : empty)
        EXPECT_TRUE(line.contains(QStringLiteral(" - ")) || line.endsWith(QStringLiteral(" -")))
            << line.toStdString();
}

TEST_F(VouchersSummaryTest, TheTitleTheCriteriaAndThePrintout) {
    open(account_reports::VouchersSummaryReport());
    // titleOf works the title out from the window when called, so the same spec gives another
    // title once the dates change.
    const frame::ReportSpec& spec = form_->spec();
    EXPECT_EQ(spec.titleOf(*form_), "Daily Vouchers Summary Report");
    EXPECT_EQ(form_->CriteriaText(),
              "Session : 2026, Business Unit : Main Hospital, Dated: 10-Mar-2026");
    // Only From moves, so the period is now ten days: the title loses "Daily" and the criteria
    // name both dates instead of one.
    form_->dtp_From->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(spec.titleOf(*form_), "Vouchers Summary Report");
    EXPECT_EQ(form_->CriteriaText(),
              "Session : 2026, Business Unit : Main Hospital,  From: 01-Mar-2026 To 10-Mar-2026");
    // Chosen before Show, since the expected printout is the one made with this entry and the
    // ten-day period set above.
    form_->cbo_Decimal->setCurrentIndex(2);
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(100));
    testsupport::expectSameText(
        QStringLiteral("tests/account_reports/expected/vouchers_summary.txt"),
        testsupport::shownPdfText(form_->CRViewer));
}

} // namespace
