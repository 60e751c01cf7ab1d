// The four search windows and their calling protocol, driven offscreen.
#include "Keyboard.h"
#include "SearchFixtures.h"

#include "frame/Settings.h"
#include "inventory_posting/frm_SalesPending.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "purchases/frm_PurchaseReturnStyle1.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "receipts/ReceiptBookForm.h"
#include "sales/frm_SalesBoard.h"
#include "search/SearchEnvironment.h"
#include "search/frm_SearchWindowAccounts.h"
#include "search/frm_SearchWindowPatients.h"
#include "search/frm_SearchWindowProducts.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using searchtest::exec;

// Fixture rows are dated as offsets from this day, while some expected cells are literal text:
// "15-Jun-2025" is D itself, "14-Jun-2025" is D - 1 and "10-Jun-2025" is D - 5. Moving the date
// means rewriting those strings as well.
const QDate D(2025, 6, 15); // the working date of every test

// A calling window: it opens its search windows through a SearchCaller and takes the chosen key
// on each activation, as the data windows do.
class Caller : public QWidget {
public:
    Caller() : search(this) {}
    search::SearchCaller search;
    // Keeps the keys in the order they were taken instead of just the last one, so a choice
    // applied twice would show as {3, 3} and not pass for {3}.
    QVector<qint32> taken;

protected:
    // The key is taken while the activation event is being handled, before QWidget sees it.
    // takeSelectedId() returns an optional, so an activation with no waiting choice adds nothing
    // to `taken`.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate)
            if (auto id = search.takeSelectedId())
                taken << *id;
        return QWidget::event(e);
    }
};

// Common ground of the window fixtures below: two parties, two patients and the working globals,
// plus helpers that reach a window's controls by object name. Derived fixtures call this SetUp()
// first and then add the documents their window lists.
class SearchWindowTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The tests count on these rows: session 11 is shown as "2025" and session 10 as "2024",
        // unit 1 is "Main Hospital" and unit 2 is "Annexe".
        searchtest::addSessionsAndUnits();
        // The globals are set before a window opens, because the opening dates are measured from
        // the working date: D - 30 for documents, D - 366 for lab tests.
        gDailyDate = D;
        // The account treated as cash. Voucher lines on 110001 are left out of the Amount column,
        // and a voucher with no other lines is not listed at all.
        gCashAccount = 110001;
        const char* party =
            "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AreaID, "
            "SectorID, PartyTypeID, ShowIn, Discontinue) VALUES (?, ?, ?, ?, ?, ?, ?, 0)";
        // The two parties differ in type and in ShowIn, and their codes 210501 and 120502 are what
        // the tests type into the party code boxes to reach keys 501 and 502.
        exec(QLatin1String(party), {501, 210501, "Dr. Zafar", 1, 3, 2, 1});
        exec(QLatin1String(party), {502, 120502, "Zeta Traders", 1, 1, 1, 2});
        const char* patient = "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) "
                              "VALUES (?, ?, 0)";
        exec(QLatin1String(patient), {1001, "Zain Ali"});
        exec(QLatin1String(patient), {1002, "Zara Khan"});
    }

    // Opens a window that picks its list by a number, then activates it so that focus and key
    // handling work as they would on screen. The number means something different to each window
    // class: 1 is receivable parties for products, 6 is staff advances for accounts.
    template <typename Window> Window* open(Caller& caller, int kind) {
        Window* w = caller.search.open<Window>(kind);
        searchtest::activate(w);
        return w;
    }
    // The account vouchers' search window as a voucher window opens it, with its list.
    static search::frm_SearchWindowAccounts* vouchers(Caller& caller,
                                                      const search::AccountVoucherList& list) {
        auto* w = caller.search.openWith<search::frm_SearchWindowAccounts>(list);
        searchtest::activate(w);
        return w;
    }
    // The document search window as the owner of the documents opens it.
    static search::frm_SearchWindowSystem*
    documents(Caller& caller, const search::DocumentList& list, const QStringList& types) {
        auto* w = caller.search.openWith<search::frm_SearchWindowSystem>(list, types);
        searchtest::activate(w);
        return w;
    }
    // An inventory kind carries both its list and its document type, so the type becomes a list of
    // one entry. Tests that pair a list with a type themselves use the three-argument overload.
    static search::frm_SearchWindowSystem* documents(Caller& caller,
                                                     const inventory_posting::InventoryKind& kind) {
        return documents(caller, kind.searchList, {kind.type});
    }
    static search::frm_SearchWindowSystem* documents(Caller& caller, receipts::Documents books) {
        return documents(caller, receipts::SearchList(books), receipts::DocumentTypes(books));
    }

    // findChild() searches the whole widget tree and also yields null when the name belongs to a
    // widget of another class. The check is an EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value; the name is streamed so the failure tells which control
    // was missing.
    template <typename T> static T* get(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static ui::FlexGrid* grid(QWidget* w) { return get<ui::FlexGrid>(w, "Grid"); }
    // QPushButton::click() triggers the button without a mouse event and does not move the focus
    // to it, so a test that cares about the focus has to set it separately.
    static void click(QWidget* w, const char* button) { get<QPushButton>(w, button)->click(); }
    // Column `col` of every listed row.
    static QStringList column(QWidget* w, int col = 0) {
        QStringList out;
        // Row 0 is the heading, so data starts at 1 and an empty list has rows() == 1. This reads
        // what is on display and runs no query, which lets tests check that old rows are still
        // there or already gone.
        for (int r = 1; r < grid(w)->rows(); ++r)
            out << grid(w)->textMatrix(r, col);
        return out;
    }
    // Row numbers count the heading, so 1 is the first record. Every column is returned, hence a
    // comparison with the result also fixes the number and order of the columns.
    static QStringList row(QWidget* w, int r) {
        QStringList out;
        for (int c = 0; c < grid(w)->cols(); ++c)
            out << grid(w)->textMatrix(r, c);
        return out;
    }
    // Runs the query with the filters as they stand and returns column 0, the record keys, in list
    // order. Use column() instead where pressing Show would hide what is being checked.
    static QStringList shown(QWidget* w) {
        click(w, "cmd_Show");
        return column(w);
    }
    static void clickRow(QWidget* w, int r) {
        ui::FlexGrid* g = grid(w);
        // The grid's items are counted from the first data row, while `r` counts the heading too,
        // hence r - 1: clickRow(w, 2) hits item row 1, the second record. The click goes to the
        // viewport because item views receive their mouse events there.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualItemRect(g->item(r - 1, 2)).center());
    }
    // A choice made by the user: the combo has the focus when it changes.
    static void choose(QWidget* w, const char* combo, const QString& text) {
        auto* c = get<ui::DataCombo>(w, combo);
        c->setFocus();
        // findText() gives -1 for a text that is not in the list, and index -1 clears the combo. A
        // misspelt choice therefore acts as no choice, so check the text against the fixture rows
        // when a filter seems to have no effect.
        c->setCurrentIndex(c->findText(text));
    }
    // The text arrives as single key presses in the focused box, so the window reacts after each
    // character as it does for a user. An empty text just focuses and clears the box.
    static void type(QWidget* w, const char* box, const QString& text) {
        auto* b = get<QLineEdit>(w, box);
        b->setFocus();
        b->clear();
        testsupport::keyClicks(b, text);
    }
    static search::FilterDateBox* date(QWidget* w, const char* name) {
        return get<search::FilterDateBox>(w, name);
    }
    // Reads the entries on offer, in display order and regardless of the current choice. The tests
    // use it to see how one combo narrows another.
    static QStringList items(QWidget* w, const char* combo) {
        auto* c = get<ui::DataCombo>(w, combo);
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

// --- Accounts search window ---------------------------------------------------------------

// The cash payment voucher window's list.
const search::AccountVoucherList kCashPayments{
    QStringLiteral("Search Window - Cash Payment Vouchers"), QStringLiteral("CP-")};

// Voucher 1 passes every opening filter, and the others mostly differ from it in one respect that
// a filter has to notice: date, unit, prefix, session or lack of a non-cash line.
class AccountsWindowTest : public SearchWindowTest {
protected:
    void SetUp() override {
        SearchWindowTest::SetUp();
        const char* voucher = "INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID, "
                              "BusinessUnitID, Remarks) VALUES (?, ?, ?, ?, ?, ?)";
        const char* line = "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                           "VALUES (?, ?, ?, ?)";
        // One voucher with its lines as pairs of account and amount. The side of a line is not
        // stored here; it follows from the line's position.
        struct V {
            int id;
            QDate date;
            const char* no;
            int session, unit;
            const char* remarks;
            QVector<std::pair<int, double>> lines;
        };
        // Voucher 1 is the match: day D, session 11, unit 1, prefix CP-. Vouchers 2 and 8 lie on
        // earlier days, 3 is in the other unit, 4 and 5 have other prefixes, 6 has just a cash
        // line and 7 belongs to session 10.
        const V vouchers[] = {
            {1, D, "CP-1", 11, 1, "rent", {{110001, 500}, {500001, 500}}},
            {2, D.addDays(-1), "CP-12", 11, 1, "fuel", {{110001, 80}, {500001, 80}}},
            {3, D, "CP-3", 11, 2, "annexe", {{110001, 40}, {500002, 40}}},
            {4, D, "CR-5", 11, 1, "", {{110001, 200}, {410001, 200}}},
            {5, D, "JV-1", 11, 1, "", {{500001, 300}, {120001, 300}}},
            {6, D, "CP-4", 11, 1, "cash only", {{110001, 70}}},
            {7, D, "CP-2", 10, 1, "old session", {{110001, 60}, {500001, 60}}},
            {8, D.addDays(-2), "CP-9", 11, 1, "", {{110001, 10}, {500001, 10}}},
        };
        for (const V& v : vouchers) {
            exec(QLatin1String(voucher), {v.id, v.date, v.no, v.session, v.unit, v.remarks});
            // Sides alternate from Dr for each voucher, so the two-line vouchers balance: JV-1
            // becomes 300 Dr on 500001 and 300 Cr on 120001. Voucher 6, with its single line, gets
            // a Dr and nothing against it.
            bool debit = true;
            for (const auto& [account, amount] : v.lines) {
                exec(QLatin1String(line), {v.id, account, amount, debit ? "Dr" : "Cr"});
                debit = !debit;
            }
        }
    }
};

TEST_F(AccountsWindowTest, OpensOnTheNewestSessionFirstUnitPrefixAndWorkingDate) {
    Caller caller;
    auto* w = vouchers(caller, kCashPayments);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Cash Payment Vouchers"));
    EXPECT_EQ(get<QLabel>(w, "lbl_Caption")->text(), w->windowTitle());
    EXPECT_EQ(w->statusText(), QStringLiteral("Ready"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_VNo")->text(), QStringLiteral("CP-"));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Session")->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_BusinessUnit")->currentText(),
              QStringLiteral("Main Hospital"));
    EXPECT_EQ(date(w, "dtp_From")->value(), D);
    EXPECT_EQ(date(w, "dtp_To")->value(), D);
    // Just the heading row: opening fills in the filters but runs no query. The list stays empty
    // until Show.
    EXPECT_EQ(grid(w)->rows(), 1);

    // That day's cash payments of the session and unit, amount = the non-cash lines.
    EXPECT_EQ(shown(w), QStringList{"1"});
    // Voucher 1 has 500 on the cash account and 500 on 500001. The cash line is not counted, so
    // the amount is 500 and not 1000.
    EXPECT_EQ(row(w, 1),
              (QStringList{"1", "2025", "CP-1", "15-Jun-2025", "500", "Main Hospital", "rent"}));
    EXPECT_EQ(w->statusText(), QStringLiteral("1 Items Found."));
    EXPECT_EQ(grid(w)->textMatrix(0, 4), QStringLiteral("Amount"));

    // Clear: every payment of the session, any unit, any date, by date and number; a voucher
    // with only cash lines and the other session's voucher stay out.
    click(w, "cmd_Clear");
    EXPECT_EQ(w->statusText(), QStringLiteral("Ready..."));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Session")->currentText(), QStringLiteral("2025"));
    EXPECT_FALSE(get<ui::DataCombo>(w, "dbc_BusinessUnit")->hasChoice());
    // Date comes first, then number: 8 is from D - 2, 2 from D - 1, and on D itself CP-1 precedes
    // CP-3. Clear keeps the session, which is why voucher 7 of session 10 is still missing.
    EXPECT_EQ(shown(w), (QStringList{"8", "2", "1", "3"}));

    // The number box finds "CP-" followed by the typed number.
    type(w, "txt_refNo", QStringLiteral("12"));
    EXPECT_EQ(grid(w)->rows(), 1); // typing empties the list
    // The prefix box still holds "CP-" after Clear, so "12" looks for CP-12, which is voucher 2.
    // CP-1 and CP-2 do not match.
    EXPECT_EQ(shown(w), QStringList{"2"});
    get<QLineEdit>(w, "txt_refNo")->clear();

    // A From date alone is that one day; From after To lists nothing.
    date(w, "dtp_From")->setValue(D.addDays(-1));
    // Clear left both dates empty, so To is still empty here. Vouchers 1 and 3 of the following
    // day stay out, which shows that From alone does not mean "from this day on".
    EXPECT_EQ(shown(w), QStringList{"2"});
    date(w, "dtp_To")->setValue(D.addDays(-2));
    // The period runs from D - 1 back to D - 2. The two ends are not swapped: swapping would have
    // listed vouchers 8 and 2.
    EXPECT_EQ(shown(w), QStringList());
    EXPECT_EQ(w->statusText(), QStringLiteral("0 Items Found."));

    // Esc leaves this window open.
    testsupport::keyClick(get<QLineEdit>(w, "txt_refNo"), Qt::Key_Escape);
    // This differs from the documents window, where Esc in the grid closes the window and enables
    // the caller again.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->gExists);
}

// A payment of 100.10 and 200.20 shows 300.3, as PostgreSQL adds it, not SQLite's binary
// 300.29999999999995.
TEST_F(AccountsWindowTest, AVouchersAmountInCentsIsItsExactSum) {
    // Placed on D in session 11 and unit 1, so the voucher passes the opening filters and no Clear
    // is needed.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID, "
                        "BusinessUnitID, Remarks) VALUES (9, ?, 'CP-20', 11, 1, 'cents')"),
         {D});
    // Both amounts are on a non-cash account, so both count: 100.10 + 200.20. Neither has an exact
    // binary form, which is what makes a plain floating-point sum drift.
    for (const double amount : {100.10, 200.20})
        exec(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                            "VALUES (9, 500001, ?, 'Dr')"),
             {amount});
    // The cash side that balances the two lines. If it were counted as well, the amount would come
    // out as 600.6.
    exec(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                        "VALUES (9, 110001, 300.30, 'Cr')"));
    Caller caller;
    auto* w = vouchers(caller, kCashPayments);
    // Voucher 1 is also listed on this day, so the number narrows the list to CP-20 and row 1 is
    // sure to be the new voucher.
    type(w, "txt_refNo", QStringLiteral("20"));
    ASSERT_EQ(shown(w), QStringList{"9"});
    EXPECT_EQ(row(w, 1)[4], QStringLiteral("300.3"));
}

// The prefix box's text is matched as it stands: '_' and '%' are no wildcards.
TEST_F(AccountsWindowTest, PrefixTextMatchesOnlyItself) {
    Caller caller;
    auto* w = vouchers(caller, kCashPayments);
    // Drops the opening dates and unit, so that the prefix alone decides. With the period still at
    // D, CP-12 of the day before would be missing from the first two cases.
    click(w, "cmd_Clear");
    const struct {
        const char* typed;
        QStringList keys;
    } cases[] = {{"CP-1", {"2", "1"}}, {"cp-1", {"2", "1"}}, {"CP_1", {}}, {"%", {}}, {"_", {}}};
    // "CP-1" finds CP-12 and CP-1, in date order, and lower case finds the same two. Taken as LIKE
    // wildcards, "CP_1" would match those vouchers too, and "%" or "_" would match any number, so
    // their empty results prove that the text is taken literally.
    for (const auto& c : cases) {
        get<QLineEdit>(w, "txt_VNo")->setText(QLatin1String(c.typed));
        EXPECT_EQ(shown(w), c.keys) << c.typed;
    }
}

TEST_F(AccountsWindowTest, EachKindListsItsOwnVouchersAndKeys) {
    // The numbers 3 and 4 belong to the advances themselves, not to the linked vouchers CP-1 and
    // CP-12. The list returns the AdvanceID, and AdvanceType separates the two kinds: 21 is an
    // advance, 22 a return.
    exec(QStringLiteral("INSERT INTO data_EmpAdvanceInfo (AdvanceID, AdvanceVNo, AdvanceType, "
                        "AccountVoucherID, SessionID) VALUES (21, 3, 'ADVANCE', 1, 11), "
                        "(22, 4, 'REPAY', 2, 11)"));
    // The salary is in unit 1 but its linked voucher 3 is in unit 2. A unit filter that looked at
    // the voucher would lose this row under the opening unit, Main Hospital.
    exec(QStringLiteral("INSERT INTO data_EmpSalaryInfo (SalaryID, SalaryVNo, SalaryDate, "
                        "SessionID, BusinessUnitID, AccountVoucherID) VALUES (31, 2, ?, 11, 1, 3)"),
         {D});
    struct Case {
        int kind; // the staff lists' number; -1: the voucher window's `list`
        search::AccountVoucherList list;
        const char* caption;
        const char* refNo;
        QStringList keys;
        QStringList amounts;
    };
    // JV-1 shows 600 because both its lines are non-cash and are added whatever their side: 300 Dr
    // + 300 Cr. Staff lists leave the amount blank. Number 4 finds nothing among the advances
    // because it is a return, and "4x" still finds that return. Kind 12 has no list of its own, so
    // it opens with a bare caption and shows no rows.
    const Case cases[] = {
        {-1,
         {"Search Window - Cash Receipt Vouchers", "CR-"},
         "Search Window - Cash Receipt Vouchers",
         "",
         {"4"},
         {"200"}},
        {-1,
         {"Search Window - Journal Vouchers", "JV-"},
         "Search Window - Journal Vouchers",
         "",
         {"5"},
         {"600"}},
        {-1,
         {"Search Window - Bank Payment Vouchers", "BP-"},
         "Search Window - Bank Payment Vouchers",
         "",
         {},
         {}},
        {6, {}, "Search Window - Staff Advance Voucher", "3", {"21"}, {""}},
        {6, {}, "Search Window - Staff Advance Voucher", "4", {}, {}},
        {7, {}, "Search Window - Staff Adv. Return Voucher", "4x", {"22"}, {""}},
        {8, {}, "Search Window - Staff Salary Voucher", "", {"31"}, {""}},
        {12, {}, " Search Window -", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A fresh caller for each case, so that no window or choice from the previous case is left
        // in its SearchCaller.
        Caller caller;
        auto* w = c.kind < 0 ? vouchers(caller, c.list)
                             : open<search::frm_SearchWindowAccounts>(caller, c.kind);
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption));
        if (c.kind == 6 || c.kind == 7)
            click(w, "cmd_Clear"); // advances are listed by any date and unit
        type(w, "txt_refNo", QLatin1String(c.refNo));
        EXPECT_EQ(shown(w), c.keys);
        if (!c.keys.isEmpty()) {
            // Reads the rows that the Show in the line above produced; a second Show is not
            // needed.
            EXPECT_EQ(column(w, 4), c.amounts);
        }
        w->close();
    }
}

// --- Documents search window --------------------------------------------------------------

class DocumentsWindowTest : public SearchWindowTest {
protected:
    void SetUp() override {
        SearchWindowTest::SetUp();
        const char* employee = "INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, "
                               "Salesman, Discontinue) VALUES (?, ?, ?, ?, 0)";
        // Zahid and Zoya are flagged as salesmen and Ali is not, so Ali must not appear in the
        // salesman combo.
        exec(QLatin1String(employee), {701, 71, "Zahid", 1});
        exec(QLatin1String(employee), {702, 72, "Zoya", 1});
        exec(QLatin1String(employee), {703, 73, "Ali", 0});
        const char* sale = "INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, SessionID, "
                           "BusinessUnitID, PartyID, EmployeeID, GrossAmount, Type, DSRID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // An invalid QVariant stands for NULL: a document without a party, a salesman or a DSRID.
        const QVariant none;
        // Purchases and sales share one table and are told apart by Type. Among the purchases, 2
        // passes the opening filters of the purchase window; 1 is in the other unit, 3 is 40 days
        // old and 4 belongs to session 10.
        exec(QLatin1String(sale), {1, 1, D.addDays(-5), 11, 1, 502, 701, 1000, "PURCHASE", none});
        exec(QLatin1String(sale), {2, 2, D.addDays(-5), 11, 2, 502, 702, 250.5, "PURCHASE", none});
        exec(QLatin1String(sale), {3, 3, D.addDays(-40), 11, 1, 501, none, 75, "PURCHASE", none});
        exec(QLatin1String(sale), {4, 1, D.addDays(-5), 10, 2, 502, 701, 10, "PURCHASE", none});
        exec(QLatin1String(sale), {10, 7, D.addDays(-3), 11, 2, 502, 701, 90, "SALES", none});
        // Sales 11 and 12 both carry DSRID 11, which is the key of sale 11 itself. The daily sales
        // list shows 11 and not 12, and the ordinary sales list shows neither.
        exec(QLatin1String(sale), {11, 8, D.addDays(-3), 11, 2, none, none, 500, "SALES", 11});
        exec(QLatin1String(sale), {12, 9, D.addDays(-3), 11, 2, none, none, 60, "SALES", 11});
        // Ten days old: outside the seven days of the net cash sales window, yet listed there once
        // Clear has removed the period.
        exec(QLatin1String(sale), {13, 5, D.addDays(-10), 11, 2, 502, none, 20, "SALES", none});
        const char* receipt = "INSERT INTO data_ReceiptsInfo (ReceiptID, ReceiptVNo, ReceiptDate, "
                              "SessionID, PatientID, PartyID, TotalAmount, Type) "
                              "VALUES (?, ?, ?, 11, ?, ?, ?, ?)";
        // Type separates income ("REC") from expenses ("EXP"). Receipt 2 has no party, which gives
        // the expense list an empty last cell.
        exec(QLatin1String(receipt), {1, 1, D.addDays(-1), 1001, 501, 300, "REC"});
        exec(QLatin1String(receipt), {2, 2, D.addDays(-1), 1001, none, 50, "EXP"});
        exec(QLatin1String(receipt), {3, 3, D.addDays(-2), 1002, 502, 400, "REC"});
    }
};

TEST_F(DocumentsWindowTest, OpensOnTheSessionFirstUnitByTitleAndThirtyDays) {
    Caller caller;
    auto* w = documents(caller, purchases::PurchaseInvoiceKind());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Purchase Vouchers"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_VNo")->text(), QStringLiteral("PV-"));
    // Units are ordered by title here, and "Annexe" sorts before "Main Hospital". The accounts
    // window opens on Main Hospital instead, so the two defaults are not interchangeable.
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_BusinessUnit")->currentText(), QStringLiteral("Annexe"));
    EXPECT_EQ(date(w, "dtp_From")->value(), D.addDays(-30));
    EXPECT_EQ(date(w, "dtp_To")->value(), D);
    EXPECT_EQ(items(w, "dbc_Employee"), (QStringList{"Zahid", "Zoya"}));
    EXPECT_EQ(shown(w), QStringList{"2"});
    EXPECT_EQ(row(w, 1),
              (QStringList{"2", "2025", "2", "10-Jun-2025", "250.5", "Zeta Traders", "Annexe"}));

    click(w, "cmd_Clear");
    EXPECT_EQ(w->statusText(), QStringLiteral("Ready..."));
    EXPECT_TRUE(date(w, "dtp_From")->isEmpty());
    // In order of document number. Purchase 4 has number 1 but belongs to session 10, and Clear
    // leaves the session filter in place.
    EXPECT_EQ(shown(w), (QStringList{"1", "2", "3"}));

    // The party code box and its combo feed each other.
    type(w, "txt_PartyCode", QStringLiteral("210501"));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Party")->currentText(), QStringLiteral("Dr. Zafar"));
    EXPECT_EQ(shown(w), QStringList{"3"});
    choose(w, "dbc_Party", QStringLiteral("Zeta Traders"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_PartyCode")->text(), QStringLiteral("120502"));
    // Uses column() and not shown(): purchase 3 belongs to Dr. Zafar and stays on display although
    // the combo now names Zeta Traders. Running the query again would hide this.
    EXPECT_EQ(column(w), QStringList{"3"}); // a party change keeps the rows shown
    type(w, "txt_PartyCode", QStringLiteral("999"));
    // No party has the code 999, so the earlier choice is dropped and cannot go on filtering
    // behind a code that no longer fits it.
    EXPECT_FALSE(get<ui::DataCombo>(w, "dbc_Party")->hasChoice());

    // The salesman pair, by employee code.
    get<QLineEdit>(w, "txt_PartyCode")->clear();
    type(w, "txt_EmployeeCode", QStringLiteral("72"));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Employee")->currentText(), QStringLiteral("Zoya"));
    // Code 72 is employee 702, whose one purchase in this session is number 2.
    EXPECT_EQ(shown(w), QStringList{"2"});
    get<QLineEdit>(w, "txt_EmployeeCode")->clear();
    // Code box and combo are both emptied, so that neither half of the pair carries the salesman
    // into the next searches.
    get<ui::DataCombo>(w, "dbc_Employee")->clearChoice();

    // The number box; then the dates: From alone is one day, To alone is ignored.
    type(w, "txt_refNo", QStringLiteral("3"));
    EXPECT_EQ(shown(w), QStringList{"3"});
    get<QLineEdit>(w, "txt_refNo")->clear();
    date(w, "dtp_From")->setValue(D.addDays(-5));
    // Purchases 1 and 2 are from D - 5 exactly; To is still empty after Clear, so From counts as a
    // single day.
    EXPECT_EQ(shown(w), (QStringList{"1", "2"}));
    date(w, "dtp_To")->setValue(D);
    date(w, "dtp_From")->setEmpty();
    EXPECT_TRUE(date(w, "dtp_To")->isEmpty()); // emptying From empties To
    date(w, "dtp_To")->setValue(D.addDays(-40));
    // To stands at D - 40 with no From. As an upper limit it would leave purchase 3 alone, but 1
    // and 2 from D - 5 are listed too, so it takes no part in the query.
    EXPECT_EQ(shown(w), (QStringList{"1", "2", "3"}));
}

TEST_F(DocumentsWindowTest, SalesKindsAndTheFixedWeekOfNetCashSales) {
    const inventory_posting::InventoryKind sales = inventory_posting::SalesInvoiceKind();
    const inventory_posting::InventoryKind returns = purchases::PurchaseReturnKind();
    struct Case {
        search::DocumentList list;
        QString type;
        QStringList keys;
    };
    // After Clear: every document of the list in the session, by number.
    const Case cases[] = {{sales.searchList, sales.type, {"13", "10"}},
                          {inventory_posting::DailySalesList(), sales.type, {"11"}},
                          {returns.searchList, returns.type, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.caption.toStdString());
        Caller caller;
        auto* w = documents(caller, c.list, {c.type});
        click(w, "cmd_Clear");
        // Sale 13 comes before 10 because the order is by number, 5 before 7, and not by key. The
        // returns list is empty since the fixture holds no document of that type.
        EXPECT_EQ(shown(w), c.keys);
        w->close();
    }

    Caller caller;
    // This window differs from the ordinary sales list in its period: seven days, with both date
    // boxes locked against the user.
    auto* w = documents(caller, sales::NetCashSaleKind());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Net Cash Sales"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_VNo")->text(), QStringLiteral("SV-"));
    EXPECT_EQ(date(w, "dtp_From")->value(), D.addDays(-7));
    EXPECT_FALSE(date(w, "dtp_From")->isEnabled());
    EXPECT_FALSE(date(w, "dtp_To")->isEnabled());
    // Sale 10 is three days old and inside the week; sale 13 is ten days old and outside it.
    EXPECT_EQ(shown(w), QStringList{"10"});
    click(w, "cmd_Clear");
    EXPECT_TRUE(date(w, "dtp_From")->isEmpty());
    // Clear empties the locked dates but does not unlock them, so from here the window searches
    // without a period, and sale 13 joins the list.
    EXPECT_FALSE(date(w, "dtp_From")->isEnabled());
    EXPECT_EQ(shown(w), (QStringList{"13", "10"}));
}

TEST_F(DocumentsWindowTest, ReceiptKindsShowPatientAndDoctorAndIgnoreUnitAndSalesman) {
    Caller caller;
    auto* w = documents(caller, receipts::Documents::Income);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Receipt Book Vouchers"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_VNo")->text(), QStringLiteral("RB-"));
    // Receipts 1 and 3 are of type "REC"; 2 is an expense. Number 1 comes first although it is a
    // day later than number 3, so the order is by number.
    EXPECT_EQ(shown(w), (QStringList{"1", "3"}));
    EXPECT_EQ(grid(w)->textMatrix(0, 5), QStringLiteral("Patient Name"));
    EXPECT_EQ(grid(w)->textMatrix(0, 6), QStringLiteral("On A/c Of"));
    EXPECT_EQ(row(w, 1),
              (QStringList{"1", "2025", "1", "14-Jun-2025", "300", "Zain Ali", "Dr. Zafar"}));
    choose(w, "dbc_Employee", QStringLiteral("Zoya"));
    choose(w, "dbc_BusinessUnit", QStringLiteral("Main Hospital"));
    // Zoya and Main Hospital are set as filters, yet the list does not change: receipts are
    // searched without regard to unit or salesman.
    EXPECT_EQ(shown(w), (QStringList{"1", "3"}));
    type(w, "txt_PartyCode", QStringLiteral("120502"));
    // The party code does count for receipts. 120502 is party 502, the "On A/c Of" of receipt 3.
    EXPECT_EQ(shown(w), QStringList{"3"});
    w->close();

    Caller expenses;
    auto* x = documents(expenses, receipts::Documents::Expense);
    EXPECT_EQ(shown(x), QStringList{"2"});
    EXPECT_EQ(row(x, 1).at(6), QString()); // no doctor: an empty cell
}

// --- The calling protocol -----------------------------------------------------------------

TEST_F(DocumentsWindowTest, TheCallerIsDisabledUntilTheChoiceAndTakesItOnceOnActivation) {
    Caller caller;
    searchtest::activate(&caller);
    auto* w = documents(caller, receipts::Documents::Income);
    // While a search window is open its caller is disabled. Choosing a row, cancelling, Esc and
    // closing the window each have to enable it again.
    EXPECT_FALSE(caller.isEnabled());
    EXPECT_TRUE(w->gExists);
    EXPECT_EQ(caller.search.pendingName(), QStringLiteral("frm_SearchWindowSystem"));
    EXPECT_EQ(shown(w), (QStringList{"1", "3"}));
    clickRow(w, 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->gExists);
    EXPECT_TRUE(caller.isEnabled());
    // The window holds the key as a double, hence 3.0, while the caller receives it from
    // takeSelectedId() as a qint32.
    EXPECT_EQ(w->gSelectedId, QVariant(3.0));
    // The window's record set stands on the chosen record, so further fields of that row can be
    // read from it besides the key.
    EXPECT_EQ(w->gCurrentRs.integer(QStringLiteral("ReceiptID")), 3);
    // Choosing only stores the key in the window. The caller has not been activated since, so
    // nothing has been handed over yet.
    EXPECT_TRUE(caller.taken.isEmpty());

    // Another window is active in between: the choice waits for the caller's activation.
    QWidget other;
    // Qt sends WindowActivate when the active window changes. Activating another window first
    // guarantees that the next call really activates the caller.
    searchtest::activate(&other);
    searchtest::activate(&caller);
    EXPECT_EQ(caller.taken, QVector<qint32>{3});
    searchtest::activate(&other);
    searchtest::activate(&caller);
    // The second activation finds nothing to take, because taking the key also clears it.
    // Otherwise the caller would reload the same document each time the user came back to it.
    EXPECT_EQ(caller.taken, QVector<qint32>{3}); // applied once
}

TEST_F(DocumentsWindowTest, CancelEscAndTheCloseBoxChooseNothing) {
    Caller caller;
    // The three ways out in turn: 0 is the Cancel button, 1 is Esc in the grid and 2 is closing
    // the window. One caller serves all three, so each round also shows that it can search again
    // after an abandoned search.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto* w = documents(caller, receipts::Documents::Income);
        EXPECT_EQ(shown(w).size(), 2);
        if (way == 0)
            click(w, "Cmd_Cancel");
        else if (way == 1)
            testsupport::keyClick(grid(w), Qt::Key_Escape);
        else
            w->close();
        // The window is hidden but not yet destroyed, so its fields can still be read. It goes
        // when the caller opens its next search, as shown below.
        EXPECT_FALSE(w->gExists);
        EXPECT_TRUE(caller.isEnabled());
        EXPECT_FALSE(w->gSelectedId.isValid());
        EXPECT_FALSE(caller.search.takeSelectedId());
    }

    // A new search replaces the old window; the earlier choice is no longer consulted.
    auto* first = documents(caller, receipts::Documents::Income);
    click(first, "cmd_Show");
    clickRow(first, 1);
    // QPointer turns null when its object is deleted, so it can be tested safely after the second
    // search has destroyed the first window.
    QPointer<search::SearchWindow> firstRef = first;
    auto* second = documents(caller, receipts::Documents::Income);
    EXPECT_TRUE(firstRef.isNull());
    EXPECT_FALSE(second->gSelectedId.isValid());
    click(second, "Cmd_Cancel");
    // Receipt 1 was chosen in the first window but never taken. It went with that window, so
    // cancelling the second search does not bring it back.
    EXPECT_FALSE(caller.search.takeSelectedId());
}

TEST_F(DocumentsWindowTest, AFailingQueryIsReportedAndTheCallerIsEnabledAgain) {
    Caller caller;
    auto* w = documents(caller, receipts::Documents::Income);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE data_ReceiptsInfo RENAME TO data_ReceiptsGone"));
    click(w, "cmd_Show");
    // An ASSERT, since the next line reads message 0 and must not run when there is none.
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);
    // After the error the window stays open and the caller stays disabled, so the user can try
    // again or leave. Cancel is what gives the caller back.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(caller.isEnabled());
    click(w, "Cmd_Cancel");
    EXPECT_TRUE(caller.isEnabled());
}

TEST_F(DocumentsWindowTest, OnlyADataRowIsChosenAndFilterChangesEmptyTheList) {
    Caller caller;
    auto* w = documents(caller, receipts::Documents::Income);
    ui::FlexGrid* g = grid(w);
    // Before any Show, and on the header row, nothing is chosen.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    // No receipt has the number 77, so the list is really empty after a Show, not just unfilled,
    // when Enter and Space are pressed in it.
    type(w, "txt_refNo", QStringLiteral("77"));
    click(w, "cmd_Show");
    EXPECT_EQ(w->statusText(), QStringLiteral("0 Items Found."));
    testsupport::keyClick(g, Qt::Key_Return);
    testsupport::keyClick(g, Qt::Key_Space);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->statusText(), QStringLiteral("0 Items Found."));
    EXPECT_FALSE(w->gSelectedId.isValid());

    // A date or number change after a Show empties the list.
    get<QLineEdit>(w, "txt_refNo")->clear();
    click(w, "cmd_Show");
    // The heading plus receipts 1 and 3.
    EXPECT_EQ(g->rows(), 3);
    // The old rows would no longer match the filters, so the list is emptied at once. Party
    // changes behave differently in this window: they keep the rows.
    date(w, "dtp_To")->setValue(D.addDays(-1));
    EXPECT_EQ(g->rows(), 1);
    click(w, "cmd_Show");
    type(w, "txt_refNo", QStringLiteral("1"));
    EXPECT_EQ(g->rows(), 1);
    click(w, "cmd_Show");
    // Enter and Space in the list choose its current row.
    g->setFocus();
    // The number box holds "1", so receipt 1 is the one data row and therefore the current one
    // that Space picks.
    testsupport::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(w->gSelectedId, QVariant(1.0));
}

TEST_F(DocumentsWindowTest, EnterRunsShowUntilTheListHasHadTheFocus) {
    Caller caller;
    auto* w = documents(caller, receipts::Documents::Income);
    auto* refNo = get<QLineEdit>(w, "txt_refNo");
    refNo->setFocus();
    // Enter in a filter box runs the search and moves the focus into the grid. That move is what
    // switches the window to its second mode, in which Enter walks through the controls.
    testsupport::keyClick(refNo, Qt::Key_Return);
    EXPECT_EQ(w->statusText(), QStringLiteral("2 Items Found."));
    EXPECT_EQ(QApplication::focusWidget(), grid(w));

    // From now on Enter moves on: a code box to its combo while it has no choice, else to Show.
    click(w, "cmd_Clear");
    auto* partyCode = get<QLineEdit>(w, "txt_PartyCode");
    partyCode->setFocus();
    testsupport::keyClick(partyCode, Qt::Key_Return);
    // "Ready..." is the text that Clear left. Had Enter run Show, a count of items would stand
    // here, so the unchanged text proves that it merely moved the focus.
    EXPECT_EQ(w->statusText(), QStringLiteral("Ready..."));
    EXPECT_EQ(QApplication::focusWidget(), get<ui::DataCombo>(w, "dbc_Party"));
    type(w, "txt_PartyCode", QStringLiteral("210501"));
    testsupport::keyClick(partyCode, Qt::Key_Return);
    // 210501 has already chosen Dr. Zafar in the combo, so there is nothing left to pick there and
    // the focus skips it.
    EXPECT_EQ(QApplication::focusWidget(), get<QPushButton>(w, "cmd_Show"));
    refNo->setFocus();
    testsupport::keyClick(refNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), get<QPushButton>(w, "cmd_Show"));
    auto* session = get<ui::DataCombo>(w, "dbc_Session");
    session->setFocus();
    testsupport::keyClick(session, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), get<ui::DataCombo>(w, "dbc_BusinessUnit"));
    auto* employee = get<ui::DataCombo>(w, "dbc_Employee");
    choose(w, "dbc_Employee", QStringLiteral("Zahid"));
    testsupport::keyClick(employee, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), employee); // the last control keeps the focus
    EXPECT_EQ(w->statusText(), QStringLiteral("Ready..."));
    get<QPushButton>(w, "cmd_Show")->setFocus();
    testsupport::keyClick(get<QPushButton>(w, "cmd_Show"), Qt::Key_Return);
    // The button itself still runs the search on Enter. The party typed above leaves receipt 1
    // alone, and the salesman Zahid does not count for receipts.
    EXPECT_EQ(w->statusText(), QStringLiteral("1 Items Found."));
}

// --- Products and parties search window ---------------------------------------------------

class ProductsWindowTest : public SearchWindowTest {
protected:
    void SetUp() override {
        SearchWindowTest::SetUp();
        exec(QStringLiteral("INSERT INTO gen_GroupInfo (GroupID, GroupTitle) VALUES "
                            "(1, 'Drugs'), (2, 'Surgical')"));
        exec(QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryID, CategoryTitle, GroupID) "
                            "VALUES (11, 'Tablets', 1), (12, 'Syrups', 1), (21, 'Gloves', 2)"));
        exec(QStringLiteral("INSERT INTO gen_Units (UnitId, UnitTitle) VALUES (1, 'Box'), "
                            "(2, 'Bottle')"));
        exec(QStringLiteral("INSERT INTO gen_CompanyInfo (CompanyID, CompanyTitle) VALUES "
                            "(5, 'Acme'), (6, 'Bolt')"));
        const char* product = "INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, "
                              "GroupID, CategoryID, UnitID, CompanyID, Discontinue) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        // Zinc Syrup is the one product in bottles, and Old Drug is the one marked as
        // discontinued. The test below uses the first for a search without a result and the second
        // to tell the product combo from the result list.
        exec(QLatin1String(product), {601, 7001, "Zinc Syrup", 1, 12, 2, 5, 0});
        exec(QLatin1String(product), {603, 7003, "Aspirin", 1, 11, 1, 6, 0});
        exec(QLatin1String(product), {604, 7004, "Gloves L", 2, 21, 1, 5, 0});
        exec(QLatin1String(product), {605, 7005, "Old Drug", 1, 11, 1, 5, 1});
    }
};

TEST_F(ProductsWindowTest, TheCascadeNarrowsTheListsAndEveryFilterChangeEmptiesTheList) {
    Caller caller;
    auto* w = open<search::frm_SearchWindowProducts>(caller, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Products"));
    EXPECT_EQ(get<QLabel>(w, "lbl_Group")->text(), QStringLiteral("Group :"));
    EXPECT_EQ(get<QLabel>(w, "lbl_Product")->text(), QStringLiteral("Product :"));
    // Ordered by title: Aspirin, Gloves L, Old Drug, Zinc Syrup. The discontinued product 605 is
    // in the result.
    EXPECT_EQ(shown(w), (QStringList{"603", "604", "605", "601"}));
    EXPECT_EQ(row(w, 4), (QStringList{"601", "7001", "Zinc Syrup", "12", "Syrups", "1", "Drugs",
                                      "5", "Acme"}));

    choose(w, "dbc_Group", QStringLiteral("Drugs"));
    EXPECT_EQ(grid(w)->rows(), 1);
    EXPECT_EQ(items(w, "dbc_Category"), (QStringList{"Syrups", "Tablets"}));
    // Old Drug belongs to the group as well but is not offered, since the combo leaves out
    // discontinued products.
    EXPECT_EQ(items(w, "dbc_Product"), (QStringList{"Aspirin", "Zinc Syrup"}));
    EXPECT_EQ(items(w, "dbc_Unit"), (QStringList{"Bottle", "Box"}));
    click(w, "cmd_Show");
    choose(w, "dbc_Unit", QStringLiteral("Box"));
    EXPECT_EQ(grid(w)->rows(), 1);
    // The unit does not narrow the product combo: Zinc Syrup is still offered although it comes in
    // bottles. This is what makes the empty search below possible.
    EXPECT_EQ(items(w, "dbc_Product"), (QStringList{"Aspirin", "Zinc Syrup"}));
    EXPECT_EQ(shown(w), (QStringList{"603", "605"})); // Show does filter by the unit

    // The code box chooses the product; the choice empties the list.
    type(w, "txt_PCode", QStringLiteral("7001"));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Product")->currentText(), QStringLiteral("Zinc Syrup"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_PCode")->text(), QStringLiteral("7001"));
    EXPECT_EQ(grid(w)->rows(), 1);
    // Zinc Syrup comes in bottles: nothing found, and the window says so.
    EXPECT_EQ(shown(w), QStringList());
    // The unit is still Box from the step before, and product 601 has unit 2. The empty result is
    // reported twice, in the status line and in a message box.
    EXPECT_EQ(w->statusText(), QStringLiteral("0 Items Found."));
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found...."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    type(w, "txt_PCode", QStringLiteral("7x"));
    // "7x" is no product's code, so the earlier choice of Zinc Syrup is withdrawn.
    EXPECT_FALSE(get<ui::DataCombo>(w, "dbc_Product")->hasChoice());

    // Clear: the choices go, the narrowed lists stay.
    click(w, "cmd_Clear");
    EXPECT_FALSE(get<ui::DataCombo>(w, "dbc_Group")->hasChoice());
    EXPECT_EQ(get<QLineEdit>(w, "txt_PCode")->text(), QString());
    // Clear has removed the group, yet Gloves from the other group does not return to the category
    // list.
    EXPECT_EQ(items(w, "dbc_Category"), (QStringList{"Syrups", "Tablets"}));

    // F1 in the product combo: the product titles list; its choice is a filter change too.
    click(w, "cmd_Show");
    searchtest::ListSeen seen;
    {
        // The list opened by F1 is modal, so the answer has to be in place before the key is
        // pressed. The handler picks product 603 and notes what it saw in `seen`; the inner block
        // limits it to this one key press.
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "ProductID", "603"));
        auto* product = get<ui::DataCombo>(w, "dbc_Product");
        product->setFocus();
        testsupport::keyClick(product, Qt::Key_F1);
    }
    EXPECT_EQ(seen.caption, QStringLiteral("Product Titles Search List ..."));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Product")->currentText(), QStringLiteral("Aspirin"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_PCode")->text(), QStringLiteral("7003"));
    EXPECT_EQ(grid(w)->rows(), 1);
}

TEST_F(ProductsWindowTest, AChosenRowSetsTheCallersCombosBeforeTheCallerMoves) {
    Caller caller;
    auto* layout = new QVBoxLayout(&caller);
    // Builds a combo on the calling window under a given object name and fills it with every row
    // of its table. The names match the fields that the search window writes back to.
    auto combo = [&](const char* name, const char* sql, const char* list, const char* key) {
        auto* c = new ui::DataCombo(&caller);
        c->setObjectName(QLatin1String(name));
        c->fill(conn(), QLatin1String(sql), {}, QLatin1String(list), QLatin1String(key));
        layout->addWidget(c);
        return c;
    };
    auto* company = combo("dbc_Company", "SELECT CompanyID, CompanyTitle FROM gen_CompanyInfo",
                          "CompanyTitle", "CompanyID");
    auto* group = combo("dbc_Group", "SELECT GroupID, GroupTitle FROM gen_GroupInfo", "GroupTitle",
                        "GroupID");
    auto* category = combo("dbc_Category", "SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo",
                           "CategoryTitle", "CategoryID");
    auto* w = open<search::frm_SearchWindowProducts>(caller, 0);
    click(w, "cmd_Show");
    clickRow(w, 4); // Zinc Syrup
    // Row 4 is product 601 with company 5, group 1 and category 12. The combos are checked before
    // the key is taken and without activating the caller, so the values must have been written
    // when the row was chosen.
    EXPECT_EQ(company->currentText(), QStringLiteral("Acme"));
    EXPECT_EQ(group->currentText(), QStringLiteral("Drugs"));
    EXPECT_EQ(category->currentText(), QStringLiteral("Syrups"));
    EXPECT_EQ(caller.search.takeSelectedId(), std::optional<qint32>(601));
}

TEST_F(ProductsWindowTest, PartiesByRegionAreaAndSectorWriteBackAreaAndSector) {
    exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES (2, 'North')"));
    // Area 0 and sector 0 are placeholder rows. They are put in the North region so that the
    // region filter alone could not keep them out of the combos.
    exec(QStringLiteral("INSERT INTO gen_AreaInfo (AreaID, AreaTitle, RegionID) VALUES "
                        "(0, 'No Area', 2), (2, 'Lahore', 2), (3, 'Multan', 2)"));
    exec(QStringLiteral("INSERT INTO gen_SectorInfo (SectorID, SectorTitle, AreaID) VALUES "
                        "(0, 'No Sector', 2), (4, 'Gulberg', 2), (5, 'Cantt', 3)"));
    const char* party =
        "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AreaID, "
        "SectorID, PartyTypeID, ShowIn, Discontinue) VALUES (?, ?, ?, ?, ?, ?, ?, 0)";
    // Two columns decide where a party appears. ShowIn governs the party combo: 0 is offered on
    // both sides, 2 on the sales side and 1 on the purchase side. PartyTypeID governs the result:
    // 1 is receivable, 2 is payable.
    exec(QLatin1String(party), {510, 120510, "North Buyer", 2, 4, 1, 0});
    exec(QLatin1String(party), {511, 210511, "North Supplier", 3, 5, 2, 2});
    exec(QLatin1String(party), {512, 210512, "North Maker", 3, 5, 2, 1});

    Caller caller;
    auto* layout = new QVBoxLayout(&caller);
    auto* area = new ui::DataCombo(&caller);
    area->setObjectName(QStringLiteral("dbc_Area"));
    area->fill(conn(), QStringLiteral("SELECT AreaID, AreaTitle FROM gen_AreaInfo"), {},
               QStringLiteral("AreaTitle"), QStringLiteral("AreaID"));
    auto* sector = new ui::DataCombo(&caller);
    sector->setObjectName(QStringLiteral("dbc_Sector"));
    sector->fill(conn(), QStringLiteral("SELECT SectorID, SectorTitle FROM gen_SectorInfo"), {},
                 QStringLiteral("SectorTitle"), QStringLiteral("SectorID"));
    layout->addWidget(area);
    layout->addWidget(sector);

    // Kind 1 reuses the product window for parties: Group becomes the region, Category the area
    // and Unit the sector, and the labels change to match.
    auto* w = open<search::frm_SearchWindowProducts>(caller, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Parties"));
    EXPECT_EQ(get<QLabel>(w, "lbl_Group")->text(), QStringLiteral("Region :"));
    EXPECT_EQ(get<QLabel>(w, "lbl_Unit")->text(), QStringLiteral("Sector :"));
    EXPECT_EQ(items(w, "dbc_Category"), (QStringList{"General", "Lahore", "Multan"}));
    EXPECT_FALSE(items(w, "dbc_Unit").contains(QStringLiteral("No Sector")));
    choose(w, "dbc_Group", QStringLiteral("North"));
    // General is gone because it does not lie in the North region, and "No Area" is absent
    // although its row does.
    EXPECT_EQ(items(w, "dbc_Category"), (QStringList{"Lahore", "Multan"}));
    EXPECT_EQ(items(w, "dbc_Unit"), (QStringList{"Cantt", "Gulberg"}));
    // Sales side or both, whatever the type; Show lists the receivable ones only.
    EXPECT_EQ(items(w, "dbc_Product"), (QStringList{"North Buyer", "North Supplier"}));
    // North Supplier is offered in the combo through its ShowIn of 2 but is of type 2, so the
    // receivable list leaves it out.
    EXPECT_EQ(shown(w), QStringList{"510"});
    choose(w, "dbc_Category", QStringLiteral("Lahore"));
    EXPECT_EQ(items(w, "dbc_Unit"), QStringList{"Gulberg"});
    click(w, "cmd_Show");
    clickRow(w, 1);
    // Party 510 has area 2 and sector 4, and both are written into the caller's combos of the
    // matching names.
    EXPECT_EQ(area->currentText(), QStringLiteral("Lahore"));
    EXPECT_EQ(sector->currentText(), QStringLiteral("Gulberg"));
    EXPECT_EQ(caller.search.takeSelectedId(), std::optional<qint32>(510));

    // Payables: the purchase side in the party list, payable parties in the result.
    Caller payables;
    auto* p = open<search::frm_SearchWindowProducts>(payables, 2);
    choose(p, "dbc_Group", QStringLiteral("North"));
    EXPECT_EQ(items(p, "dbc_Product"), (QStringList{"North Buyer", "North Maker"}));
    // By title, North Maker before North Supplier. 511 is payable and listed, though its ShowIn of
    // 2 keeps it out of the combo above; North Buyer is the reverse case.
    EXPECT_EQ(shown(p), (QStringList{"512", "511"}));
}

// --- Lab tests search window --------------------------------------------------------------

class LabWindowTest : public SearchWindowTest {
protected:
    void SetUp() override {
        SearchWindowTest::SetUp();
        const char* booking = "INSERT INTO data_PatientTestsInfo (PatientTestID, PatientTestVNo, "
                              "PatientTestDate, SessionID, PatientID, PartyID, Amount) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)";
        // Bookings carry a time of day, unlike the dates of the other documents, so the period has
        // to cover whole days. Booking 43 is older than the opening period and 44 belongs to
        // session 10.
        exec(QLatin1String(booking),
             {41, 5, QDateTime(D.addDays(-10), QTime(10, 30)), 11, 1001, 501, 300});
        exec(QLatin1String(booking), {42, 6, QDateTime(D, QTime(9, 0)), 11, 1002, QVariant(), 150});
        exec(QLatin1String(booking),
             {43, 4, QDateTime(D.addDays(-400), QTime(8, 0)), 11, 1001, 501, 100});
        exec(QLatin1String(booking),
             {44, 7, QDateTime(D.addDays(-1), QTime(12, 0)), 10, 1002, 501, 80});
    }
};

TEST_F(LabWindowTest, OpensOnAYearOfTheSessionNewestFirstAndFiltersByPatientAndDoctor) {
    Caller caller;
    auto* w = open<search::frm_SearchWindowPatients>(caller, 5);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Lab Tests"));
    // 366 days back, so booking 43 at D - 400 is left out until Clear removes the period.
    EXPECT_EQ(date(w, "dtp_From")->value(), D.addDays(-366));
    EXPECT_EQ(date(w, "dtp_To")->value(), D);
    EXPECT_EQ(get<QLineEdit>(w, "txt_VNo")->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), get<QLineEdit>(w, "txt_PatientID"));
    // A booking made during the last day is inside the period.
    EXPECT_EQ(shown(w), (QStringList{"42", "41"}));
    // Booking 42 was made at 9:00 on D. An upper limit of D at midnight would have dropped it. It
    // has no doctor, so the last cell is empty.
    EXPECT_EQ(row(w, 1), (QStringList{"42", "6", "15-Jun-2025", "1002 - Zara Khan", "150", ""}));
    click(w, "cmd_Clear");
    EXPECT_EQ(shown(w), (QStringList{"42", "41", "43"}));

    date(w, "dtp_From")->setValue(D.addDays(-10));
    // The single day D - 10 includes booking 41 at 10:30, so a From date alone also covers the
    // day's full length.
    EXPECT_EQ(shown(w), QStringList{"41"});
    date(w, "dtp_To")->setValue(D.addDays(-11));
    EXPECT_EQ(shown(w), QStringList());
    date(w, "dtp_From")->setEmpty();

    type(w, "txt_PatientID", QStringLiteral("1001"));
    EXPECT_EQ(get<ui::DataCombo>(w, "dbc_Patient")->currentText(), QStringLiteral("Zain Ali"));
    EXPECT_EQ(shown(w), (QStringList{"41", "43"}));
    type(w, "txt_PartyCode", QStringLiteral("210501"));
    choose(w, "dbc_BusinessUnit", QStringLiteral("Annexe")); // no part in the query
    EXPECT_EQ(column(w), (QStringList{"41", "43"}));         // filter changes keep the rows
    choose(w, "dbc_Patient", QStringLiteral("Zara Khan"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_PatientID")->text(), QStringLiteral("1002"));
    // Zara Khan's booking in this session, 42, has no doctor, while the party box still asks for
    // Dr. Zafar.
    EXPECT_EQ(shown(w), QStringList());
    choose(w, "dbc_Session", QStringLiteral("2024"));
    // Booking 44 fits the patient and doctor still chosen and needed just the change of session to
    // appear.
    EXPECT_EQ(shown(w), QStringList{"44"});
    clickRow(w, 1);
    EXPECT_EQ(caller.search.takeSelectedId(), std::optional<qint32>(44));
}

TEST_F(LabWindowTest, ThePatientComboOpensThePatientListAndActivationRefocusesTheNumberBox) {
    Caller caller;
    auto* w = open<search::frm_SearchWindowPatients>(caller, 5);
    auto* patient = get<ui::DataCombo>(w, "dbc_Patient");
    searchtest::ListSeen seen;
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1002"));
        patient->setFocus();
        // With nothing chosen, Enter opens the modal patient list instead of moving on, so the
        // handler has to be installed first.
        testsupport::keyClick(patient, Qt::Key_Return); // its text is blank
    }
    EXPECT_EQ(seen.caption, QStringLiteral("Patients Name Search List ..."));
    EXPECT_EQ(patient->currentText(), QStringLiteral("Zara Khan"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_PatientID")->text(), QStringLiteral("1002"));
    EXPECT_EQ(shown(w), QStringList{"42"});

    QWidget other;
    searchtest::activate(&other);
    searchtest::activate(w);
    // Activating the window again puts the focus back in the number box, wherever it was before,
    // so the user can type the next patient at once.
    EXPECT_EQ(QApplication::focusWidget(), get<QLineEdit>(w, "txt_PatientID"));
}

} // namespace

namespace {

TEST_F(DocumentsWindowTest, PendingSaleInvoicesAreTheCashPartysPendingDocumentsWithoutAPrefix) {
    const char* sale = "INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, SessionID, "
                       "BusinessUnitID, PartyID, "
                       "GrossAmount, Type) VALUES (?, ?, ?, 11, 2, ?, ?, ?)";
    // Sales 20 and 22 belong to party 502 and 21 to party 501. All three are in the Annexe and
    // inside the opening thirty days, so the party is what keeps 21 out.
    exec(QLatin1String(sale), {20, 1, D.addDays(-2), 502, 30, "PENDING"});
    exec(QLatin1String(sale), {21, 2, D.addDays(-2), 501, 40, "PENDING"});
    exec(QLatin1String(sale), {22, 3, D.addDays(-1), 502, 50, "PENDING"});
    // Names the party whose pending documents are listed. It is set before the kind is built and
    // the window opened, so both see it.
    gMyCashPartyID = 502;
    Caller caller;
    auto* w = documents(caller, inventory_posting::PendingSaleKind());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Pending Sale Invoices"));
    EXPECT_EQ(get<QLineEdit>(w, "txt_VNo")->text(), QString());
    EXPECT_EQ(shown(w), (QStringList{"20", "22"}));
    // The usual filters narrow the list further.
    type(w, "txt_refNo", QStringLiteral("3"));
    // The number box looks at the document number, not the key: sale 22 has number 3.
    EXPECT_EQ(shown(w), QStringList{"22"});
    // A global outlives the test, and the shared SetUp() above does not set this one, so it is put
    // back here for the tests that follow.
    gMyCashPartyID = 0;
}

} // namespace
