// The first posting of every kind through the store and its class: the voucher lines with their
// sides and amounts, the cash voucher, the remarks, the cost of sales, and each missing account
// in the order the lines need them, only the first told. The whole ledger is checked after each.
#include "PostingFixture.h"

#include "inventory_master/mod_Inv.h"

// Checks which voucher lines an inventory document turns into, through two tables of cases. The
// first table goes to runPostingCases: a case gives a document type, its amounts, an optional
// change of the global account settings, and either the lines expected or the refusal expected.
// The second table saves documents whose party has no usable account and expects nothing to be
// stored. In the cases that post, debits equal credits within each voucher: a sale of 100 with
// expense 10 and discount 5 credits 110, debits 5 to the discount and leaves 105 for the party.
// Cash goes to a voucher of its own.
TEST_F(PostingTest, EachKindPostsItsLinesItsCashAndTellsTheFirstMissingAccount) {
    // The text expected in both the header and the lines when a sale is stored with Null remarks.
    // Empty remarks are a different case: they stay empty and do not bring this text in.
    const QString autoSales = QStringLiteral("Auto Sales Voucher");
    // The same fallback for a purchase. The stock vouchers differ: their header and line texts are
    // not equal, so those cases spell both out.
    const QString autoPurchase = QStringLiteral("Auto Purchase Voucher");
    // A field left out of a case takes its default, which is why cases without a total still
    // expect 100.00. The cases on missing accounts go in the order the accounts are asked for:
    // each one keeps the earlier accounts set and removes the next, often with a later one, so a
    // changed order shows up as a different message.
    const PostingCase cases[] = {
        // ---- sales
        {.name = "sales: total, expense, discount and cash together",
         .type = QStringLiteral("SALES"),
         .expense = 10,
         .discount = 5,
         .cash = 50,
         .lines = {"410101 Cr 100.00", "410102 Cr 10.00", "410103 Dr 5.00", "120101 Dr 105.00"},
         .cashLines = {"120101 Cr 50.00", "110002 Dr 50.00"}},
        {.name = "sales: a discount of the whole gross leaves the party out",
         .type = QStringLiteral("SALES"),
         .discount = 100,
         .lines = {"410101 Cr 100.00", "410103 Dr 100.00"}},
        {.name = "sales: all amounts 0 give the header alone",
         .type = QStringLiteral("SALES"),
         .total = 0},
        {.name = "sales: remarks Null",
         .type = QStringLiteral("SALES"),
         .cash = 100,
         .remarks = std::nullopt,
         .keepRemarks = false,
         .lines = {"410101 Cr 100.00", "120101 Dr 100.00"},
         .cashLines = {"120101 Cr 100.00", "110002 Dr 100.00"},
         .headerRemarks = autoSales,
         .lineRemarks = autoSales},
        {.name = "sales: empty remarks stay empty",
         .type = QStringLiteral("SALES"),
         .remarks = QString(""),
         .lines = {"410101 Cr 100.00", "120101 Dr 100.00"},
         .headerRemarks = QString(),
         .lineRemarks = QString()},
        {.name = "sales: remarks trimmed, a quote kept",
         .type = QStringLiteral("SALES"),
         .remarks = QStringLiteral("  O'Brien's ward "),
         .lines = {"410101 Cr 100.00", "120101 Dr 100.00"},
         .headerRemarks = QStringLiteral("O'Brien's ward"),
         .lineRemarks = QStringLiteral("O'Brien's ward")},
        {.name = "sales: cost posting with a cost",
         .type = QStringLiteral("SALES"),
         .settings = [] { gAutoPostCGSVoucher = true; },
         .lines = {"410101 Cr 100.00", "110101 Cr 60.00", "110104 Dr 60.00", "120101 Dr 100.00"}},
        {.name = "sales: cost posting without a cost posts the total",
         .type = QStringLiteral("SALES"),
         .settings = [] { gAutoPostCGSVoucher = true; },
         .lineRate = 0,
         .lines = {"410101 Cr 100.00", "110101 Cr 100.00", "110104 Dr 100.00", "120101 Dr 100.00"}},
        {.name = "sales: the sales account first",
         .type = QStringLiteral("SALES"),
         .expense = 10,
         .settings =
             [] {
                 // The sales account is asked for first. The two other accounts cleared here are
                 // needed as well, so this case fails if either of them is told before it or in
                 // its place.
                 gSalesAccount = 0;
                 // Needed by this sale only because cost posting is switched on below.
                 gCGSAccount = 0;
                 // Needed because the case carries an expense of 10; with no expense the account
                 // would not be asked for.
                 gSalesExpenseAccount = 0;
                 gAutoPostCGSVoucher = true;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Account is missing in Configuration..."))},
        {.name = "sales: then the purchase account",
         .type = QStringLiteral("SALES"),
         .settings =
             [] {
                 // A sale needs the purchase account only for the cost of sales, where it takes
                 // the credit (110101 Cr 60.00 in the cost case above).
                 gPurchaseAccount = 0;
                 // Missing too, to show that the credit side of the cost is asked for before the
                 // debit side.
                 gCGSAccount = 0;
                 gAutoPostCGSVoucher = true;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Account is missing in Configuration..."))},
        {.name = "sales: then the cost of goods sold account",
         .type = QStringLiteral("SALES"),
         .settings =
             [] {
                 // With sales and purchase accounts set, the debit side of the cost is the first
                 // gap. Cost posting must be on, or this account would not be needed and the sale
                 // would post.
                 gCGSAccount = 0;
                 gAutoPostCGSVoucher = true;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("CGS Account is missing in Configuration..."))},
        {.name = "sales: then the sales expense account",
         .type = QStringLiteral("SALES"),
         .expense = 10,
         .discount = 5,
         .settings =
             [] {
                 // The expense of 10 and the discount of 5 need both accounts cleared here, and
                 // the expense account is the one told.
                 gSalesExpenseAccount = 0;
                 gSalesDiscountAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Expense Account is missing in Configuration..."))},
        {.name = "sales: then the sales discount account",
         .type = QStringLiteral("SALES"),
         .discount = 5,
         .settings = [] { gSalesDiscountAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Discount Account is missing in Configuration..."))},
        {.name = "sales: no account needed is not asked for",
         .type = QStringLiteral("SALES"),
         .total = 0,
         .settings =
             [] {
                 // With a total of 0 there is no line to post, so three missing accounts do not
                 // stop the sale and no message is expected. An account is asked for when a line
                 // needs it, not up front.
                 gSalesAccount = 0;
                 gSalesExpenseAccount = 0;
                 gSalesDiscountAccount = 0;
             }},
        // ---- purchases
        {.name = "purchase: total, expense, discount and cash together",
         .type = QStringLiteral("PURCHASE"),
         .expense = 10,
         .discount = 5,
         .cash = 50,
         .lines = {"110101 Dr 100.00", "110102 Dr 10.00", "110103 Cr 5.00", "210101 Cr 105.00"},
         .cashLines = {"210101 Dr 50.00", "110002 Cr 50.00"}},
        {.name = "purchase: a discount of the whole gross leaves the supplier out",
         .type = QStringLiteral("PURCHASE"),
         .discount = 100,
         .lines = {"110101 Dr 100.00", "110103 Cr 100.00"}},
        {.name = "purchase: all amounts 0 give the header alone",
         .type = QStringLiteral("PURCHASE"),
         .total = 0},
        {.name = "purchase: remarks Null",
         .type = QStringLiteral("PURCHASE"),
         .cash = 20,
         .remarks = std::nullopt,
         .keepRemarks = false,
         .lines = {"110101 Dr 100.00", "210101 Cr 100.00"},
         .cashLines = {"210101 Dr 20.00", "110002 Cr 20.00"},
         .headerRemarks = autoPurchase,
         .lineRemarks = autoPurchase},
        {.name = "purchase: an expense account not needed is not asked for",
         .type = QStringLiteral("PURCHASE"),
         .settings =
             [] {
                 // Only the total of 100 is posted here, to 110101 and the supplier. Both accounts
                 // can be missing because the case has neither expense nor discount.
                 gPurchaseExpenseAccount = 0;
                 gPurchaseDiscountAccount = 0;
             },
         .lines = {"110101 Dr 100.00", "210101 Cr 100.00"}},
        {.name = "purchase: the purchase account first",
         .type = QStringLiteral("PURCHASE"),
         .expense = 10,
         .settings =
             [] {
                 // The total's account comes before the expense account, although the expense of
                 // 10 makes both necessary.
                 gPurchaseAccount = 0;
                 gPurchaseExpenseAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Account is missing in Configuration..."))},
        {.name = "purchase: then the purchase expense account",
         .type = QStringLiteral("PURCHASE"),
         .expense = 10,
         .discount = 5,
         .settings =
             [] {
                 // Same pattern as for sales: expense 10 and discount 5 need both accounts, and
                 // the expense account is told first.
                 gPurchaseExpenseAccount = 0;
                 gPurchaseDiscountAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Expense Account is missing in Configuration..."))},
        {.name = "purchase: then the purchase discount account",
         .type = QStringLiteral("PURCHASE"),
         .discount = 5,
         .settings = [] { gPurchaseDiscountAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Discount Account is missing in Configuration..."))},
        // ---- stock vouchers
        {.name = "issue: the purchase account credited, stock out debited",
         .type = QStringLiteral("ISSUE"),
         .total = 80,
         .lines = {"110101 Cr 80.00", "110105 Dr 80.00"}},
        {.name = "receive: stock in debited, stock out credited",
         .type = QStringLiteral("RECEIVE"),
         .total = 80,
         .lines = {"110106 Dr 80.00", "110105 Cr 80.00"}},
        {.name = "issue: gross 0 gives the header alone",
         .type = QStringLiteral("ISSUE"),
         .total = 0},
        {.name = "issue: remarks Null",
         .type = QStringLiteral("ISSUE"),
         .total = 80,
         .remarks = std::nullopt,
         .keepRemarks = false,
         .lines = {"110101 Cr 80.00", "110105 Dr 80.00"},
         .headerRemarks = QStringLiteral("Auto S.Issue Voucher"),
         .lineRemarks = QStringLiteral(" Auto SO-%1 On 15-Aug-2024")},
        {.name = "receive: remarks Null",
         .type = QStringLiteral("RECEIVE"),
         .total = 80,
         .remarks = std::nullopt,
         .keepRemarks = false,
         .lines = {"110106 Dr 80.00", "110105 Cr 80.00"},
         .headerRemarks = QStringLiteral("Auto S.Receive Voucher"),
         .lineRemarks = QStringLiteral(" Auto SI-%1 On 15-Aug-2024")},
        {.name = "issue: empty remarks stay empty",
         .type = QStringLiteral("ISSUE"),
         .total = 80,
         .remarks = QString(""),
         .lines = {"110101 Cr 80.00", "110105 Dr 80.00"},
         .headerRemarks = QString(),
         .lineRemarks = QString()},
        {.name = "issue: the purchase account first",
         .type = QStringLiteral("ISSUE"),
         .total = 80,
         .settings =
             [] {
                 // An issue credits the purchase account and debits stock out. With both missing,
                 // the credited one is told.
                 gPurchaseAccount = 0;
                 // Unlike a sale of 0, an issue asks for its accounts even when there is nothing
                 // to post: the next case has a total of 0 and still expects the stock out
                 // message.
                 gStockOutAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Account is missing in Configuration..."))},
        {.name = "issue: then the stock out account",
         .type = QStringLiteral("ISSUE"),
         .total = 0,
         .settings = [] { gStockOutAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Stock Out Account is missing in Configuration..."))},
        {.name = "receive: the stock out account first",
         .type = QStringLiteral("RECEIVE"),
         .total = 80,
         .settings =
             [] {
                 // A receive asks for the stock out account first, although its stock in line is
                 // the first of the two expected lines. The order of the questions is therefore
                 // not the order of the lines here.
                 gStockOutAccount = 0;
                 gStockInAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Stock Out Account is missing in Configuration..."))},
        {.name = "receive: then the stock in account",
         .type = QStringLiteral("RECEIVE"),
         .total = 80,
         .settings = [] { gStockInAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Stock In Account is missing in Configuration..."))},
    };
    // The cost of product A in the session: 15 a unit, from a stock-in row of another document.
    inventory_master::AddStockEntry(conn(), QDate(2024, 8, 1), session, 0, productA, true, 10, 15,
                                    150, 999999, QStringLiteral("PURCHASE"));
    // The stock row has to be written before this call. The case with a cost expects 60.00 on
    // 110101 and 110104, which is four times the 15 a unit, while the case with a line rate of 0
    // expects the sale's 100.00 there. Cases clear accounts that later ones post to, such as the
    // purchase account before the issue cases, so every case has to start from the normal settings
    // again.
    runPostingCases({std::begin(cases), std::end(cases)});
}

// A party line or a cash line needs the party's account number, and Null, 0 and no party at all
// are refused with the same words. The cases reach that check by both ways, the party line and the
// cash line.
TEST_F(PostingTest, APartyWithoutAnAccountNumberStopsThePosting) {
    // A typed Null, so that the account number is bound as a missing 64-bit integer and not as 0,
    // which the next party covers.
    const qint64 noAccount =
        party(QStringLiteral("No account"), QVariant(QMetaType(QMetaType::LongLong)));
    const qint64 zeroAccount = party(QStringLiteral("Zero account"), 0);
    struct Case {
        const char* name;
        QString type;
        // 0 means that the document names no party.
        qint64 party;
        // A discount of 100 takes the whole gross of 100, so nothing is left for the party line.
        // With a cash of 30 the cash voucher then becomes the one place that needs the account.
        double discount;
        double cash;
    };
    const Case cases[] = {
        {"sales: the party line", QStringLiteral("SALES"), noAccount, 0, 0},
        {"sales: the cash line alone (the party owes nothing)", QStringLiteral("SALES"),
         zeroAccount, 100, 30},
        {"purchase: the supplier line", QStringLiteral("PURCHASE"), zeroAccount, 0, 0},
        {"purchase: no party at all, with cash", QStringLiteral("PURCHASE"), 0, 100, 30},
        {"sales return: the party line", QStringLiteral("SRETURN"), noAccount, 0, 0},
        {"sales return: the cash line alone", QStringLiteral("SRETURN"), zeroAccount, 100, 30},
        {"purchase return: the supplier line", QStringLiteral("PRETURN"), zeroAccount, 0, 0},
        {"purchase return: no party at all, with cash", QStringLiteral("PRETURN"), 0, 100, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check below wants exactly one critical message, so those of the previous case must
        // go first.
        messages().clear();
        inventory_posting::InventoryDocument d = document(c.type, 100, 0, c.discount, c.cash);
        d.partyId = c.party;
        // A refused save returns 0 in place of a document id.
        EXPECT_EQ(save(d, classFor(c.type)), 0);
        expectOneCriticalMessage(
            QStringLiteral("Party Account is missing in Parties Information..."));
        // The counts have no filter, which works because none of the cases may store anything: a
        // header left behind by one case would also fail those after it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 0);
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(voucherLines(), 0);
    }
}
