// The sales return driven as a user drives it: New with patient 1 and the cash party, the
// patient's id with his name and medicine balance, Go filling the return from a sales invoice of
// its session, the save bringing the lines back into stock under the return's vouchers, the
// update, a user who may only edit, the date limits and the patient printed as the party.
#include "Keyboard.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "admissions/MedicineBalance.h"
#include "platform/db/Rounding.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "purchases/frm_SalesReturnStyle1.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// SetUp gives this code to counterCashParty, and the tests expect it back in the party code box
// when New proposes the cash party.
constexpr qint64 kReturnCounterCash = 120109;
// SetUp writes this code on the customer's party row. The tests then choose that customer by
// typing it into the party code box, and expect it there after Go loads an invoice of his.
constexpr int kReturnCustomerCode = 601;

// The window, with a line taken back as a double-click on it does.
class SalesReturnWindow : public purchases::frm_SalesReturnStyle1 {
public:
    using DocumentForm::takeLineBack;
};

// The tests work on `f`, the open window, and check the outcome in the database through `conn()`,
// while `owner()` changes rows behind the window's back. A change of rights, or of a global the
// window takes up when it opens, needs the window deleted and `open()` called again.
class SalesReturn : public DocumentWindowTest<SalesReturnWindow> {
protected:
    // The order counts: the base's set-up first, then parties, prices, patients and the earlier
    // bill, then the globals and the rights, and the window last, so that it opens on finished
    // data.
    void SetUp() override {
        DocumentWindowTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failure inside the base's
        // SetUp comes back here as a normal return. Without this check the statements below would
        // run on a half-built fixture.
        if (HasFatalFailure())
            return;
        counterCashParty(kReturnCounterCash);
        // Both globals now name one party, so the tests may compare with either: New's proposal is
        // checked against gCashPartyID, the stored PartyID against gMyCashPartyID.
        gCashPartyID = gMyCashPartyID;
        // ShowIn parts the two parties: the customer gets 0 and can be chosen in the window, while
        // the supplier below gets 1 and is left out of its party list. The Go test needs such a
        // party to see an invoice load with no party chosen.
        owner().execute(
            QStringLiteral("UPDATE gen_PartiesInfo SET PartyCode = ?, ShowIn = 0, Discontinue = 0 "
                           "WHERE PartyID = ?"),
            {kReturnCustomerCode, customer});
        owner().execute(
            QStringLiteral(
                "UPDATE gen_PartiesInfo SET ShowIn = 1, Discontinue = 0 WHERE PartyID = ?"),
            {supplier});
        // With no WHERE, each product gets the same prices. Amounts in the tests follow from the
        // 12: two pieces entered without a rate come to 24. The 10 is the purchase price that a
        // later test goes under with a rate of 5.
        owner().execute(QStringLiteral(
            "UPDATE gen_ProductsInfo SET UnitPrice = 10, SalePrice = 12, Discontinue = 0"));
        owner().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        // Patient 12 admitted, with a medicine bill of 300 of an earlier sale; patient 40000 at
        // home.
        owner().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) "
                           "VALUES (12, 'Amna Bibi', 1)"));
        // This patient gets no ADMIT row below, and the tests expect his balance to stay 0 even
        // after a return is saved for him.
        owner().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) "
                           "VALUES (40000, 'Bilal Ahmed', 1)"));
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, PatientID, Type) "
                "VALUES (1, ?, 12, 'ADMIT')"),
            {QDateTime(QDate(2024, 8, 1), QTime(8, 0))});
        // The bill goes straight through the posting store, before any window exists. Its customer
        // name holds the patient's id as text, the same form in which the window stores the
        // patient of a return.
        inventory_posting::InventoryDocument bill = document(QStringLiteral("SALES"), 300);
        bill.customerName = QStringLiteral("12");
        ASSERT_GT(PostingTest::save(bill, &salesPosting), 0);
        // These globals outlive a single test, so each is set here and not left to what ran
        // before. The back-date lock test at the end counts on gModifyBackDateVouchers being
        // false.
        gAllowDuplicateInSystemVouchers = false;
        gModifyBackDateVouchers = false;
        gAutoPrintSales = false;
        gDefaultSalesPrintStyle = QStringLiteral("Style-1");
        // All four rights are given under the return's own menu key. A test that needs fewer
        // deletes the window, grants again under the same key and reopens.
        testsupport::grantRights(conn(), {QStringLiteral("mnuInv_SRVoucher")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
        ui::setMainWindow(&mainWindow);
        open();
    }
    // Puts the process-wide state back for the next test. The main window pointer has to be
    // cleared because mainWindow is a member of this fixture and would be left dangling once the
    // fixture is destroyed.
    void afterWindowClosed() override {
        ui::setMainWindow(nullptr);
        gMyCashPartyID = 0;
        gCashPartyID = 1;
        gAutoPrintSales = false;
        gDefaultSalesPrintStyle = QStringLiteral("Style-1");
    }
    QLineEdit* box(const char* name) const { return testsupport::field<QLineEdit>(f, name); }

    // A sales invoice of the session to the party, its customer name and lines, its number given
    // by the store.
    qint64 sale(int inSession, qint64 partyId, const QString& customerName,
                QList<inventory_posting::InventoryLine> lines, double expense = 0,
                double discount = 0, double cash = 0) {
        return storedInvoice(QStringLiteral("SALES"), inSession, partyId, customerName,
                             std::move(lines), expense, discount, cash);
    }
    void go(const QString& number) { goWith(f, number); }
    // The text of a line's column, `row` counted from 0.
    QString cell(int row, const char* column) const { return lineCell(f, row, column); }
    qint64 saved() { return savedShown(f); }
    // Takes the expected text from the same balance function, in plain number form, so no amount
    // is fixed here. Two equal zeros would prove little, which is why the tests also check for a
    // balance other than "0".
    QString balanceOf(qint64 patient) const {
        return ui::plainNumber(GetPatientBalance(patient, 0, 0, gPharmacyReceiptIDs));
    }
    // Reads the header row afresh at each call, so a check made after an update sees what was
    // stored and not what the window shows.
    db::RecordSet stored(qint64 id) {
        return conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {id});
    }

    // The return's stock rows: "product in quantity at amount", nothing taken out.
    QStringList stockRows(qint64 id) {
        // The rows come ordered by product, so the result can be compared with a fixed list.
        // InAmount is the amount of the line and not its rate: 2 pieces at 12 read "in 2 at 24".
        QStringList out;
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT ProductID, StockIn, StockOut, InAmount FROM data_StockInfo "
                           "WHERE VoucherID = ? AND Type = 'SRETURN' ORDER BY ProductID"),
            {id});
        for (; !rs.eof(); rs.moveNext()) {
            // This expectation is not fatal, so a row with stock going out fails the test while
            // the list is still completed for the caller's comparison.
            EXPECT_EQ(rs.number(QStringLiteral("StockOut")), 0);
            out << QStringLiteral("%1 in %2 at %3")
                       .arg(rs.text(QStringLiteral("ProductID")),
                            ui::plainNumber(rs.number(QStringLiteral("StockIn"))),
                            ui::plainNumber(rs.number(QStringLiteral("InAmount"))));
        }
        return out;
    }

    // Handed to the ui layer as a plain pointer in SetUp, so it has to live until
    // afterWindowClosed takes the pointer back.
    QWidget mainWindow;
};

TEST_F(SalesReturn, NewStartsWithPatientOneTheCashPartyAndTheNextNumberAndStoresTheIdTheNameFound) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Sales Return Invoice"));
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_CustomerName")->isEnabled());
    ASSERT_NE(testsupport::field<QLabel>(f, "lbl_PtBalance"), nullptr);
    // What is stored depends on the name as well as the id. 77 finds no patient, the name stays
    // empty and the return is saved under 1, whereas further down 88 with a name typed beside it
    // is kept. "0012" finds patient 12 and loses its zeros.
    struct Case {
        const char* typed; // none: the id New proposes
        const char* name;  // none: not looked at
        const char* stored;
    } const cases[] = {{nullptr, nullptr, "1"},
                       {"77", "", "1"}, // no patient has it
                       {"0012", "Amna Bibi", "12"},
                       {"40000", "Bilal Ahmed", "40000"}};
    // Counts the returns saved so far. The cases run in order and take the numbers 1 to 4, so
    // "0012" becomes No. 3 and "40000" No. 4, which the Go steps after the loop rely on.
    qint64 number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        startNew();
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("1"));
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_PID"));
        EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Party")->boundId(), gCashPartyID);
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PartyCode")->text(),
                  QString::number(kReturnCounterCash));
        EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Party")->isEnabled())
            << "another party may be chosen";
        EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_CustomerName")->isEnabled());
        EXPECT_EQ(f->dtp_Date->date(), gDailyDate);
        EXPECT_EQ(f->dbc_Session->boundId(), session);
        EXPECT_EQ(f->txt_VNo->text(), QString::number(number + 1));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(),
                  QStringLiteral("SRV.No. %1").arg(number + 1));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SVNo")->text(), QString());
        EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_Balance")->text(), QString())
            << "no party balance";
        if (c.typed)
            type(testsupport::field<QLineEdit>(f, "txt_PID"), QLatin1String(c.typed));
        if (c.name) {
            EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
                      QLatin1String(c.name));
        }
        // The expected balance is that of the whole number the box starts with, so "0012" is
        // compared with the balance of patient 12, and the untouched proposal with that of patient
        // 1.
        EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(),
                  balanceOf(ui::leadingWhole(testsupport::field<QLineEdit>(f, "txt_PID")->text())));
        line(1, "1");
        const qint64 id = saved();
        EXPECT_EQ(stored(id).text(QStringLiteral("CustomerName")), QLatin1String(c.stored));
        // The count moves on inside the expectation: the first save must have number 1, and the
        // next pass then expects New to propose 2.
        EXPECT_EQ(stored(id).integer(QStringLiteral("SalesVNo")), ++number);
        // For the id 77 this shows the box changing on save: it held 77 while entering and reads 1
        // afterwards.
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QLatin1String(c.stored))
            << "shown again as stored";
    }
    // The admitted patient's balance counts the returns saved for him; the one at home has none.
    type(f->txt_VNo, QStringLiteral("3"));
    click(f->cmd_GO);
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), balanceOf(12));
    // The line above would also hold if both sides were 0, so this one makes sure that the
    // admitted patient has a balance at all.
    EXPECT_NE(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), QStringLiteral("0"));
    type(f->txt_VNo, QStringLiteral("4"));
    click(f->cmd_GO);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), QStringLiteral("0"));
    // An emptied id empties the name and shows no balance.
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QString());
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(), QString());
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), QStringLiteral("0"));
    // A name typed for an id no patient has stores that id.
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("88"));
    // The name has to be typed after the id, because entering an id no patient has leaves the name
    // empty, as the case of 77 showed.
    type(testsupport::field<QLineEdit>(f, "txt_CustomerName"), QStringLiteral("Walk-in"));
    line(2, "1");
    EXPECT_EQ(stored(saved()).text(QStringLiteral("CustomerName")), QStringLiteral("88"));
    // The search lists the sales returns; a choice the window does not list keeps the one shown.
    const qint64 last = shown();
    EXPECT_EQ(chooseInSearch(f, QVariant(last)),
              QStringLiteral("Search Window - Sales Return Vouchers"));
    messages().clear();
    chooseInSearch(f, QVariant(last + 1000));
    EXPECT_EQ(shown(), last);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
}

TEST_F(SalesReturn, GoFillsTheReturnFromTheSessionsInvoiceOfThatNumberAlone) {
    // No. 50 of the earlier session only.
    const qint64 older = sale(olderSession, customer, QStringLiteral("12"),
                              {{.productId = productB, .quantity = 9, .unitRate = 1}});
    // Invoice numbers repeat from one session to another, so both the number and the session pick
    // the row. Moving it to 50 makes sure no invoice of the current session shares its number;
    // otherwise the refusal below could not tell the sessions apart.
    owner().execute(
        QStringLiteral(
            "UPDATE data_SalesInfo SET SalesVNo = 50 WHERE SalesVNo = ? AND SessionID = ?"),
        {older, olderSession});
    // No. 2 of now, its gross amount not its lines' sum.
    const qint64 number = sale(session, customer, QStringLiteral("12"),
                               {{.productId = productA, .quantity = 3, .unitRate = 0.125},
                                {.productId = productA, .quantity = 2, .unitRate = 10},
                                {.productId = productB, .quantity = 1, .unitRate = 5}},
                               4, 1.5, 20);
    // The lines give 25.375 and the expense 4, so 29.375 would be the true gross. The 99 planted
    // here must not turn up in the window, which shows that Go works the totals out from the
    // lines.
    owner().execute(
        QStringLiteral(
            "UPDATE data_SalesInfo SET GrossAmount = 99 WHERE SalesVNo = ? AND SessionID = ?"),
        {number, session});
    const qint64 walkIn = sale(session, customer, QStringLiteral("Ali Khan"),
                               {{.productId = productB, .quantity = 1, .unitRate = 12}});
    const qint64 toSupplier =
        sale(session, supplier, QString(), {{.productId = productB, .quantity = 1, .unitRate = 3}});
    // The invoice was sold with cash 1 against a net of 2 x 12 = 24. The gap lets the check
    // further down tell cash that follows the net from cash copied off the invoice.
    const qint64 counter = sale(session, gMyCashPartyID, QStringLiteral("12"),
                                {{.productId = productB, .quantity = 2, .unitRate = 12}}, 0, 0, 1);
    startNew();
    // Go has two uses: in browse it finds the return whose number stands in txt_VNo, and under New
    // it loads the sales invoice whose number stands in txt_SVNo. It must therefore stay open
    // while entering.
    EXPECT_TRUE(f->cmd_GO->isEnabled());
    // Enter in the invoice's number goes on to Go, the return's own number being closed.
    testsupport::field<QLineEdit>(f, "txt_SVNo")->setFocus();
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_SVNo"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_GO);
    struct Case {
        const char* number;
        const char* message;
    } const refused[] = {{"", "Invalid Voucher No..."},
                         {"0", "Invalid Voucher No..."},
                         {"50", "Sorry.. Voucher No Not Found..."}}; // only in the earlier session
    // One line is entered before the refused numbers, so that a Go that cleared the grid before
    // looking for the invoice would show up in the row count.
    line(2, "1");
    for (const Case& c : refused) {
        SCOPED_TRACE(c.number);
        messages().clear();
        go(QLatin1String(c.number));
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_SVNo")->hasFocus());
        EXPECT_EQ(f->Grid->rows(), 2) << "nothing changes";
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("1"));
    }
    // The invoice's number takes any key.
    type(testsupport::field<QLineEdit>(f, "txt_SVNo"), QStringLiteral("a1"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SVNo")->text(), QStringLiteral("a1"));

    messages().clear();
    go(QString::number(number));
    EXPECT_EQ(messages().texts(), QStringList{});
    // The invoice's lines alone, at the sale's quantities and rates.
    ASSERT_EQ(f->Grid->rows(), 4);
    // The grid's count includes its caption row, hence 4 rows for 3 lines, while `cell` counts
    // lines from 0. Product A comes twice at different rates: Go keeps both lines, although
    // entering a product a second time by hand is refused.
    EXPECT_EQ(cell(0, "ProductCode"), QStringLiteral("1"));
    EXPECT_EQ(cell(0, "UnitRate"), QStringLiteral("0.125"));
    EXPECT_EQ(cell(0, "Amount"), QStringLiteral("0.375"));
    EXPECT_EQ(cell(1, "Quantity"), QStringLiteral("2"));
    EXPECT_EQ(cell(2, "ProductCode"), QStringLiteral("2"));
    EXPECT_EQ(cell(2, "UnitRate"), QStringLiteral("5"));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Party")->boundId(), customer);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PartyCode")->text(),
              QString::number(kReturnCustomerCode));
    EXPECT_EQ(f->dbc_BusinessUnit->boundId(), branch);
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_Balance")->text(), QString());
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("12"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Amna Bibi"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), balanceOf(12));
    // The totals from the lines (0.375 + 20 + 5), the expense and the discount; the cash as sold.
    EXPECT_EQ(box("txt_NetQty")->text(), QStringLiteral("3"));
    // The line keeps 0.375 in full, while the totals show two decimals: 25.375 reads 25.38, with
    // the expense 29.375 reads 29.38, and less the discount of 1.5 the net 27.875 reads 27.88.
    EXPECT_EQ(box("txt_TotalAmount")->text(), QStringLiteral("25.38"));
    EXPECT_EQ(box("txt_Expense")->text(), QStringLiteral("4"));
    EXPECT_EQ(box("txt_GrossAmount")->text(), QStringLiteral("29.38"));
    EXPECT_EQ(box("txt_SpecicalDisc")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(box("txt_NetAmount")->text(), QStringLiteral("27.88"));
    EXPECT_EQ(box("txt_CashPaid")->text(), QStringLiteral("20"));
    // While a return is being entered this same button saves it, so the focus lands where the next
    // key press can store what was loaded.
    EXPECT_TRUE(f->cmd_New->hasFocus());
    // Go takes over the invoice's content but not its number: the return keeps the number and
    // remarks that New proposed.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(), QStringLiteral("SRV.No. 1"));
    // Leaving the window while entering and coming back changes nothing.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("2"));
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(f->Grid->rows(), 4);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("12"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QStringLiteral("2"));
    EXPECT_EQ(box("txt_NetAmount")->text(), QStringLiteral("27.88"));
    click(f->cmd_ClearEntry);

    // A free-text customer lands in the patient's box, naming no one.
    go(QString::number(walkIn));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("Ali Khan"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(), QString());
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), QStringLiteral("0"));
    // The caption and one line: a second Go replaces the lines of the invoice loaded before and
    // does not add to them.
    EXPECT_EQ(f->Grid->rows(), 2);
    // An invoice of a party no customer list holds: no party is chosen, and Save asks for one.
    go(QString::number(toSupplier));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Party")->hasChoice());
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Party..."));
    // The refused save leaves the entry open, and the Go steps that follow need that to load
    // further invoices into the same return.
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The cash party's invoice: the cash paid back follows the net.
    go(QString::number(counter));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Party")->boundId(), gMyCashPartyID);
    EXPECT_EQ(box("txt_NetAmount")->text(), QStringLiteral("24"));
    EXPECT_EQ(box("txt_CashPaid")->text(), QStringLiteral("24"));

    // Saved, the return holds the loaded lines and brings them into stock; nothing names the
    // invoice.
    go(QString::number(number));
    const qint64 id = saved();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_SVNo")->text(), QString())
        << "the record shown has no invoice's number";
    // Three lines are stored and three stock rows posted, so the two lines of product A are not
    // merged into one.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 3);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SRETURN' "
                  "AND StockIn > 0 AND StockOut = 0"),
              {id}),
        3);
    EXPECT_EQ(stored(id).text(QStringLiteral("CustomerName")), QStringLiteral("12"));
    EXPECT_EQ(stored(id).integer(QStringLiteral("Paid")), 0) << "cash 20 against a net of 27.88";
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(SalesReturn, SaveAndUpdateBringTheLinesIntoStockUnderTheSameVouchersAndKeepTheNumber) {
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    line(1, "2");      // 2 x 12
    // The third argument takes the place of the product's sale price of 12. The net is thus 24 + 5
    // = 29, which the cash box must show without being typed.
    line(2, "1", "5"); // 1 x 5
    EXPECT_EQ(box("txt_CashPaid")->text(), QStringLiteral("29"))
        << "the cash party is paid back the net";
    const qint64 id = saved();
    db::RecordSet h = stored(id);
    EXPECT_EQ(h.text(QStringLiteral("Type")), QStringLiteral("SRETURN"));
    EXPECT_EQ(h.integer(QStringLiteral("PartyID")), gMyCashPartyID);
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 1);
    // In SQL a NULL does not match `= ''`, so this count also proves that the lines are stored
    // with an empty text for their remarks and not with NULL.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND Remarks = ''"),
                    {id}),
              2);
    EXPECT_EQ(stockRows(id), (QStringList{QStringLiteral("%1 in 2 at 24").arg(productA),
                                          QStringLiteral("%1 in 1 at 5").arg(productB)}));
    // The voucher ids are kept for the rest of the test: the update must leave the return linked
    // to the same two, and the delete must remove both.
    const Links posted = links(id);
    EXPECT_TRUE(header(posted.account).startsWith(QStringLiteral("SR-1|")))
        << header(posted.account).toStdString();
    EXPECT_TRUE(header(posted.cash).startsWith(QStringLiteral("CP-")))
        << header(posted.cash).toStdString();
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});

    // A user who may only edit: New is closed, Update open.
    delete f.data();
    // The window was closed first and is opened again after the grant, so that it starts out under
    // the new rights.
    testsupport::grantRights(conn(), {QStringLiteral("mnuInv_SRVoucher")}, QStringLiteral("EDIT"));
    open();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    // A login other than the test's own is planted in the row, so that the check after the update
    // can show that an edit keeps who first entered the return.
    owner().execute(QStringLiteral("UPDATE data_SalesInfo SET EntryLoginID = 77 WHERE SalesID = ?"),
                    {id});
    f->ShowKey(id); // as stored now: an edit of what was shown before is refused as changed
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Open in spite of the missing right to add, because during an edit this button saves the
    // changes.
    EXPECT_TRUE(f->cmd_New->isEnabled());
    // Taking the line back removes it from the grid and returns it to the entry boxes, so just the
    // quantity has to be retyped before it is added again.
    f->takeLineBack(0);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("3"));
    click(f->cmd_AddEntry);
    // Product A is back in the grid with its 3 pieces, so entering it again is refused. The
    // refused entry stays in the boxes and has to be cleared before going on.
    line(1, "1");
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Product has Been Already Entered..."));
    click(f->cmd_ClearEntry);
    // The party changed to the customer, whose cash is as typed: less than the net.
    type(testsupport::field<QLineEdit>(f, "txt_PartyCode"), QString::number(kReturnCustomerCode));
    // The cash is typed after the party is changed. With the cash party the box follows the net,
    // here 3 x 12 + 5 = 41, and the 10 could not stand as a part payment.
    type(box("txt_CashPaid"), QStringLiteral("10"));
    ASSERT_EQ(saved(), id);
    h = stored(id);
    EXPECT_EQ(h.integer(QStringLiteral("SalesVNo")), 1);
    EXPECT_EQ(h.integer(QStringLiteral("EntryLoginID")), 77);
    EXPECT_EQ(h.text(QStringLiteral("Type")), QStringLiteral("SRETURN"));
    EXPECT_EQ(h.integer(QStringLiteral("PartyID")), customer);
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 0);
    EXPECT_EQ(h.number(QStringLiteral("CashReceived")), 10);
    // One row for each product: the update replaced the rows of the first save. Had it added to
    // them, product A would be listed both at 24 and at 36.
    EXPECT_EQ(stockRows(id), (QStringList{QStringLiteral("%1 in 3 at 36").arg(productA),
                                          QStringLiteral("%1 in 1 at 5").arg(productB)}));
    EXPECT_EQ(links(id).account, posted.account);
    EXPECT_EQ(links(id).cash, posted.cash);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    // A delete takes the return with its stock rows and vouchers.
    delete f.data();
    testsupport::grantRights(conn(), {QStringLiteral("mnuInv_SRVoucher")},
                             QStringLiteral("DELETE"));
    open();
    messages().answerYes();
    // No record is picked first: the window just opened already shows the one return this test has
    // saved.
    click(f->cmd_Delete);
    expectDocumentGone(id, QStringLiteral("SRETURN"));
    // An empty header text is how a voucher that no longer exists reads.
    EXPECT_EQ(header(posted.account), QString());
    EXPECT_EQ(header(posted.cash), QString());
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(SalesReturn, DatesOnEitherLimitAreAcceptedAndOneBeyondIsRefused) {
    // Each limit is tried from both sides: a day before the session's start and a day after the
    // current date are refused, and the two limits themselves are saved and must come back
    // unchanged as the stored date.
    struct Case {
        QDate date;
        const char* message; // none: saved
    } const cases[] = {
        {gSessionFrom.addDays(-1), "Entry Date Can't Less Than Current Session Start Date..."},
        {gDailyDate.addDays(1), "Entry Date Can't Greater then Current Date..."},
        {gSessionFrom, nullptr},
        {gDailyDate, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        startNew();
        line(1, "1");
        f->dtp_Date->setDate(c.date);
        messages().clear();
        click(f->cmd_New);
        if (c.message) {
            EXPECT_EQ(messages().lastWords(), QLatin1String(c.message));
            EXPECT_EQ(messages().messages().last().title, QStringLiteral("Date Missing"));
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
            // A refused date leaves the window in New with a line entered. Closing that entry,
            // with the yes ready for its question, lets the next case start afresh.
            messages().answerYes();
            click(f->cmd_Close);
        } else {
            EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
            EXPECT_EQ(stored(shown()).date(QStringLiteral("SalesDate")), c.date);
        }
    }
    // The other refusals come under "Saving Validation".
    startNew();
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
    // The refusals come one at a time. New had already proposed a party, so the first save failed
    // for want of lines; with a line entered, emptying the party code brings up the other message.
    line(1, "1");
    type(testsupport::field<QLineEdit>(f, "txt_PartyCode"), QString());
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Party..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
}

TEST_F(SalesReturn, ACashPartyReturnPrintsThePatientsIdAsThePartyInEveryStyle) {
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("40000"));
    line(1, "2");
    const qint64 cashReturn = saved();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PartyCode"), QString::number(kReturnCustomerCode));
    // Both returns carry the same patient, so the party alone decides what is printed: the id for
    // the cash party, the party's name for the customer.
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("40000"));
    line(2, "1");
    const qint64 customerReturn = saved();
    for (const char* style : {"Style-1", "Style-2", "Style-3", "Style-4"}) {
        // The two titles differ in length, but std::pair deduces `const char*` for both, so the
        // pairs share one type and can stand in one braced list.
        for (const auto& [id, title] :
             {std::pair{cashReturn, "40000"}, std::pair{customerReturn, "Customer"}}) {
            SCOPED_TRACE(std::string(style) + " " + title);
            type(f->txt_VNo, stored(id).text(QStringLiteral("SalesVNo")));
            click(f->cmd_GO);
            ASSERT_EQ(shown(), id);
            const report::ReportObject r = printed(f, QLatin1String(style));
            ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
            // Runs of blanks and line breaks become single blanks, so a title laid out over
            // several lines is still found as one phrase.
            const QString text = r.text().simplified();
            for (const QString& part :
                 {QStringLiteral("Sales Return Bill Invoice"), QString::fromLatin1(title)})
                EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n"
                                                 << text.toStdString();
            // The other half of the rule: the cash party's own name must not appear beside the
            // patient's id, nor the id on the customer's print.
            EXPECT_FALSE(text.contains(QLatin1String(id == cashReturn ? "Counter Cash" : "40000")))
                << text.toStdString();
            // Writes the prints out for looking at, when the variable names a folder. The checks
            // above do not depend on it.
            if (qEnvironmentVariableIsSet("MEDIVANE_INVOICE_PDF"))
                r.exportToPdf(
                    qEnvironmentVariable("MEDIVANE_INVOICE_PDF") +
                    QStringLiteral("/sreturn-%1-%2.pdf").arg(QLatin1String(style)).arg(id));
        }
    }
}

TEST_F(SalesReturn,
       ARateOfNoneOrZeroIsRefusedWithoutAPurchaseRateCheckAndTheOnlyLineTakenBackZeroesTheTotals) {
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = NULL WHERE ProductID = ?"),
        {productB});
    // The window was opened in SetUp, before the price was removed, so its lists have to be filled
    // again to take in the change.
    f->FillCombo();
    startNew();
    // Enter in a filled patient box goes on to the product.
    testsupport::field<QLineEdit>(f, "txt_PID")->setFocus();
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_PID"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_ProductCode"));
    // A product without a sale price is not taken by its code.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("2"));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("0"));
    click(f->cmd_ClearEntry);
    line(1, "1", "0");
    EXPECT_EQ(messages().lastText(), QStringLiteral("Product Rate is Missing"));
    EXPECT_EQ(f->Grid->rows(), 1) << "the caption row alone";
    // A rate under the purchase price is no fault on a return.
    type(f->rateBoxes().value(0), QStringLiteral("5"));
    click(f->cmd_AddEntry);
    ASSERT_EQ(f->Grid->rows(), 2) << messages().lastText().toStdString();
    EXPECT_EQ(box("txt_NetAmount")->text(), QStringLiteral("5"));
    // With the only line gone there is nothing left to add up, yet the totals must drop from 5 to
    // 0 and not keep their last values.
    f->takeLineBack(0);
    EXPECT_EQ(f->Grid->rows(), 1);
    for (const char* name : {"txt_NetQty", "txt_TotalAmount", "txt_GrossAmount", "txt_NetAmount"})
        EXPECT_EQ(box(name)->text(), QStringLiteral("0")) << name;
}

TEST_F(SalesReturn, TabVisitsTheHeaderWithTheRemarksAfterTheUnitAndTheInvoicesNumberBeforeGo) {
    startNew();
    f->dbc_BusinessUnit->setFocus();
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        // The focus may rest on an unnamed inner widget of a combo or date box, so the walk goes
        // up to the nearest named parent. With none found an empty name is recorded, and the
        // comparison then shows where the order broke.
        QWidget* at = QApplication::focusWidget();
        while (at && at->objectName().isEmpty())
            at = at->parentWidget();
        visited << (at ? at->objectName() : QString());
        // The key goes to the widget that really has the focus, not to the named parent found
        // above. The return's own number is missing from the expected stops because it is closed
        // while entering.
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"dbc_BusinessUnit", "txt_Remarks", "dtp_Date", "txt_SVNo",
                                    "cmd_GO", "txt_PartyCode", "dbc_Party", "txt_PID",
                                    "txt_CustomerName", "txt_ProductCode"}));
}

TEST_F(SalesReturn, AutoPrintFollowsASaveForAUserWhoMayPrintAndAStyleOfNoPresetStartsAtTheFirst) {
    // Collects the direct prints for the whole test. Its count runs on, so a 1 that stays 1 after
    // a later save means that save printed nothing.
    const PrintedToPdf direct;
    // Both globals are changed before the window is reopened, since the style shown and the
    // auto-print box are set from them as it opens.
    gDefaultSalesPrintStyle = QStringLiteral("Style-9");
    gAutoPrintSales = true;
    delete f.data();
    open();
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style-1"));
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    startNew();
    line(1, "1");
    saved();
    EXPECT_EQ(direct.count(), 1);
    EXPECT_TRUE(
        testsupport::pdfText(direct.pdf()).contains(QLatin1String("Sales Return Bill Invoice")));
    // An update prints nothing.
    messages().answerYes();
    click(f->cmd_Edit);
    line(2, "1");
    saved();
    EXPECT_EQ(direct.count(), 1);
    // Without the right to print, a save prints nothing either.
    delete f.data();
    // gAutoPrintSales is still true here, so the missing PRINT right is what keeps the next save
    // from printing.
    testsupport::grantRights(conn(), {QStringLiteral("mnuInv_SRVoucher")},
                             QStringLiteral("ADD NEW, EDIT"));
    open();
    startNew();
    line(1, "1");
    saved();
    EXPECT_EQ(direct.count(), 1);
    gAutoPrintSales = false;
    // With no session shown New says so and stays in browse.
    f->dbc_Session->clearChoice();
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Session"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

TEST_F(SalesReturn, AReturnOfAnotherDayIsLockedWhileBackDatedChangesAreNot) {
    startNew();
    line(1, "1");
    const qint64 today = saved();
    inventory_posting::InventoryDocument earlier = document(QStringLiteral("SRETURN"), 12);
    // Dated a day before the current date, and thereby subject to the lock, which SetUp leaves in
    // force with gModifyBackDateVouchers false.
    earlier.date = gDailyDate.addDays(-1);
    const qint64 yesterday = PostingTest::save(earlier, &salesReturnPosting);
    ASSERT_GT(yesterday, 0);
    delete f.data();
    // The second return was stored without the window, so the window is opened anew to take it in
    // before the lock is checked on both returns.
    open();
    expectBackDateLockOf(f, today, yesterday);
}

} // namespace
