// The postings of the sales returns and purchase returns through the store and their classes:
// the lines with their sides and amounts, the cost of the goods returned, the cash voucher, the
// remarks, each missing account in the order the lines need them, the re-posting that requires
// the sales return account, and a second first posting. Their re-postings of the cash voucher,
// vouchers that no longer exist, a party without an account and the cash serial of an earlier
// session are rows of the tables every kind shares. The whole ledger is checked after every call.
#include "PostingFixture.h"

#include "inventory_master/mod_Inv.h"

#include <optional>

// Each row names just what differs from the defaults, such as a total of 100, and goes through the
// shared runner. A row with a message expects the posting to be refused with that one message; a
// row with neither message nor lines expects a header alone. The missing-account rows follow the
// order in which the lines are built, which is also the order in which accounts are asked for.
TEST_F(PostingTest, EachReturnPostsItsLinesItsCostItsCashAndTellsTheFirstMissingAccount) {
    // Cost posting is off unless a row turns it on. In the row with a stock cost of 5 the cost
    // lines are 20.00, so 4 pieces came back; at the sale rate of 25 they would be 100.00 and
    // could not be told from the return line.
    const auto costOn = [] { gAutoPostCGSVoucher = true; };
    // The party's line is gross plus expense less discount: 100 + 10 - 5 = 105. A discount of 100
    // on a gross of 100 leaves 0, and that line is dropped. A line is left out for an exact 0, not
    // for one that rounds to it, so a total of 0.004 still gives a line of 0.00. It stands as a
    // debit even on 110201, which a purchase return normally credits.
    const PostingCase cases[] = {
        // ---- sales returns
        {.name = "sales return: total, expense, discount and cash, cost lines off",
         .type = QStringLiteral("SRETURN"),
         .expense = 10,
         .discount = 5,
         .cash = 50,
         .lines = {"410201 Dr 100.00", "410202 Dr 10.00", "410203 Cr 5.00", "120101 Cr 105.00"},
         .cashLines = {"120101 Dr 50.00", "110002 Cr 50.00"}},
        // The goods come back at what the stock cost (5), not at their sale rate (25).
        {.name = "sales return: the cost right after the return line",
         .type = QStringLiteral("SRETURN"),
         .expense = 10,
         .discount = 5,
         .cash = 50,
         .settings = costOn,
         .otherStockCost = 5,
         .lineRate = 25,
         .lines = {"410201 Dr 100.00", "110101 Dr 20.00", "110104 Cr 20.00", "410202 Dr 10.00",
                   "410203 Cr 5.00", "120101 Cr 105.00"},
         .cashLines = {"120101 Dr 50.00", "110002 Cr 50.00"}},
        {.name = "sales return: no cost puts the total on both cost lines",
         .type = QStringLiteral("SRETURN"),
         .settings = costOn,
         .otherStockCost = 0,
         .lineRate = 0,
         .lines = {"410201 Dr 100.00", "110101 Dr 100.00", "110104 Cr 100.00", "120101 Cr 100.00"}},
        {.name = "sales return: no cost and no total give two debits of 0",
         .type = QStringLiteral("SRETURN"),
         .total = 0,
         .settings = costOn,
         .lines = {"110101 Dr 0.00", "110104 Dr 0.00"}},
        {.name = "sales return: all amounts 0 give the header alone",
         .type = QStringLiteral("SRETURN"),
         .total = 0},
        {.name = "sales return: a total of 0.004 is a debit of 0",
         .type = QStringLiteral("SRETURN"),
         .total = 0.004,
         .gross = 0,
         .lines = {"410201 Dr 0.00"}},
        {.name = "sales return: no account needed is not asked for",
         .type = QStringLiteral("SRETURN"),
         .total = 0,
         .settings =
             [] {
                 // All four accounts are missing and the posting still succeeds, since no amount
                 // calls for a line. Later rows count on these settings being put back before they
                 // run.
                 gSalesRAccount = 0;
                 gSalesRExpenseAccount = 0;
                 gSalesRDiscountAccount = 0;
                 gCGSAccount = 0;
             }},
        {.name = "sales return: the sales return account first",
         .type = QStringLiteral("SRETURN"),
         .expense = 10,
         .settings =
             [] {
                 gSalesRAccount = 0;
                 gCGSAccount = 0;
                 gSalesRExpenseAccount = 0;
                 // Cost posting is on so that the missing cost account would be a failure of its
                 // own. The message must still name the sales return account, whose line comes
                 // first.
                 gAutoPostCGSVoucher = true;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Return Return Account is missing in Configuration..."))},
        {.name = "sales return: a total of 0.004 needs the account",
         .type = QStringLiteral("SRETURN"),
         .total = 0.004,
         .gross = 0,
         .settings = [] { gSalesRAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Return Return Account is missing in Configuration..."))},
        {.name = "sales return: then the purchase account",
         .type = QStringLiteral("SRETURN"),
         .settings =
             [] {
                 // The goods go back to the purchase account before the cost of goods sold account
                 // is credited, so with both missing it is the purchase account that is told.
                 gPurchaseAccount = 0;
                 gCGSAccount = 0;
                 gAutoPostCGSVoucher = true;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Account is missing in Configuration..."))},
        {.name = "sales return: then the cost of goods sold account",
         .type = QStringLiteral("SRETURN"),
         .settings =
             [] {
                 gCGSAccount = 0;
                 // Without this the missing account would go unnoticed, as in the row above that
                 // clears it and expects no message.
                 gAutoPostCGSVoucher = true;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("CGS Account is missing in Configuration..."))},
        {.name = "sales return: then the expense account",
         .type = QStringLiteral("SRETURN"),
         .expense = 10,
         .discount = 5,
         .settings =
             [] {
                 // The row has an expense and a discount, so both accounts are needed and both are
                 // missing; the expense line is built first.
                 gSalesRExpenseAccount = 0;
                 gSalesRDiscountAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Return Expense Account is missing in Configuration..."))},
        {.name = "sales return: then the discount account",
         .type = QStringLiteral("SRETURN"),
         .discount = 5,
         .settings = [] { gSalesRDiscountAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Sales Return Discount Account is missing in Configuration..."))},
        // ---- purchase returns
        {.name = "purchase return: total, expense, discount and cash",
         .type = QStringLiteral("PRETURN"),
         .expense = 10,
         .discount = 5,
         .cash = 50,
         .lines = {"110201 Cr 100.00", "110202 Cr 10.00", "110203 Dr 5.00", "210101 Dr 105.00"},
         .cashLines = {"210101 Cr 50.00", "110002 Dr 50.00"}},
        {.name = "purchase return: cost posting plays no part",
         .type = QStringLiteral("PRETURN"),
         .settings =
             [] {
                 // With these two settings a sales return would be refused for its missing cost
                 // account. The purchase return must post its usual two lines and ask for nothing.
                 gAutoPostCGSVoucher = true;
                 gCGSAccount = 0;
             },
         .lines = {"110201 Cr 100.00", "210101 Dr 100.00"}},
        {.name = "purchase return: a discount of the whole gross leaves the supplier out",
         .type = QStringLiteral("PRETURN"),
         .discount = 100,
         .lines = {"110201 Cr 100.00", "110203 Dr 100.00"}},
        {.name = "purchase return: all amounts 0 give the header alone",
         .type = QStringLiteral("PRETURN"),
         .total = 0},
        {.name = "purchase return: a total of 0.004 is a debit of 0",
         .type = QStringLiteral("PRETURN"),
         .total = 0.004,
         .gross = 0,
         .lines = {"110201 Dr 0.00"}},
        {.name = "purchase return: an expense account not needed is not asked for",
         .type = QStringLiteral("PRETURN"),
         .settings =
             [] {
                 // The row has neither expense nor discount, so the two accounts have no line to
                 // serve and their absence must not stop the posting.
                 gPurchaseRExpenseAccount = 0;
                 gPurchaseRDiscountAccount = 0;
             },
         .lines = {"110201 Cr 100.00", "210101 Dr 100.00"}},
        {.name = "purchase return: the purchase return account first",
         .type = QStringLiteral("PRETURN"),
         .expense = 10,
         .settings =
             [] {
                 // The total and the expense each need a missing account; the line of the total
                 // comes first and decides the message.
                 gPurchaseRAccount = 0;
                 gPurchaseRExpenseAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Return Account is missing in Configuration..."))},
        {.name = "purchase return: then the expense account",
         .type = QStringLiteral("PRETURN"),
         .expense = 10,
         .discount = 5,
         .settings =
             [] {
                 // The purchase return account is in place here, which lets the check get as far
                 // as the expense; the discount account, missing too, must not be mentioned.
                 gPurchaseRExpenseAccount = 0;
                 gPurchaseRDiscountAccount = 0;
             },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Return Expense Account is missing in Configuration..."))},
        {.name = "purchase return: then the discount account",
         .type = QStringLiteral("PRETURN"),
         .discount = 5,
         .settings = [] { gPurchaseRDiscountAccount = 0; },
         .message = ConfiguredAccountMissing(
             QStringLiteral("Purchase Return Discount Account is missing in Configuration..."))},
    };
    runPostingCases({std::begin(cases), std::end(cases)});
}

// Follows three kinds of remarks, Null, empty and a text, through the first posting and a
// re-posting of both returns. Null is replaced by a standard text that differs between header,
// lines and re-posting, while empty is a value of its own and stays empty until the purchase
// return's re-posting writes its fixed header.
TEST_F(PostingTest, AReturnsRemarksNullEmptyOrQuotedReachItsHeadersAndLines) {
    struct Case {
        const char* name;
        QString type;
        std::optional<QString> remarks; // none: NULL
        QString header;                 // the account voucher's, first posted
        // For sales returns this equals the first header. For purchase returns it is the same
        // fixed text in all three rows, whatever the document's remarks are.
        QString repostedHeader;
        QStringList lines; // "account remarks" of the account voucher's lines
        QString cashLineRemarks;
    };
    // The single quotes are part of the stored text. The return line, the customer's line and the
    // cash lines carry them; the cost lines take the header's text, which has no quotes and is
    // spelled S.Return.
    const QString srLine = QStringLiteral("'Auto SReturn Voucher'");
    const QString srHead = QStringLiteral("Auto S.Return Voucher");
    // Used for the header, the lines and the cash lines of the first posting. The re-posted header
    // reads P.Return instead, so the two texts must not be merged into one constant.
    const QString pr = QStringLiteral("Auto PReturn Voucher");
    const Case cases[] = {
        {"sales return, Null: the cost lines as the header, the others quoted",
         QStringLiteral("SRETURN"),
         std::nullopt,
         srHead,
         srHead,
         {"410201 " + srLine, "110101 " + srHead, "110104 " + srHead, "120101 " + srLine},
         srLine},
        {"sales return, empty",
         QStringLiteral("SRETURN"),
         QString(""),
         QString(),
         QString(),
         {"410201 ", "110101 ", "110104 ", "120101 "},
         QString()},
        {"sales return, trimmed with a quote",
         QStringLiteral("SRETURN"),
         QStringLiteral(" O'Brien's ward  "),
         QStringLiteral("O'Brien's ward"),
         QStringLiteral("O'Brien's ward"),
         {"410201 O'Brien's ward", "110101 O'Brien's ward", "110104 O'Brien's ward",
          "120101 O'Brien's ward"},
         QStringLiteral("O'Brien's ward")},
        {"purchase return, Null",
         QStringLiteral("PRETURN"),
         std::nullopt,
         pr,
         QStringLiteral("Auto P.Return Voucher"),
         {"110201 " + pr, "210101 " + pr},
         pr},
        {"purchase return, empty",
         QStringLiteral("PRETURN"),
         QString(""),
         QString(),
         QStringLiteral("Auto P.Return Voucher"),
         {"110201 ", "210101 "},
         QString()},
        {"purchase return, with a quote",
         QStringLiteral("PRETURN"),
         QStringLiteral("O'Brien's"),
         QStringLiteral("O'Brien's"),
         QStringLiteral("Auto P.Return Voucher"),
         {"110201 O'Brien's", "210101 O'Brien's"},
         QStringLiteral("O'Brien's")},
    };
    // Brings the lines of 110101 and 110104 into the sales returns, the ones whose text differs
    // from the others when the remarks are Null. The purchase returns post no cost lines and are
    // unaffected.
    gAutoPostCGSVoucher = true;
    // Pairs each line's account with its remarks in the order in which the lines were written,
    // because one voucher can hold two different texts. An empty remark leaves the account number
    // followed by a space, as the table expects.
    const auto remarksOfLines = [&](qint64 voucher) {
        QStringList out;
        db::RecordSet rs =
            conn().query(QStringLiteral("SELECT AccountNo, Remarks FROM VoucherDetails WHERE "
                                        "VoucherID = ? ORDER BY VoucherDetailID"),
                         {voucher});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("AccountNo")) + QLatin1Char(' ') +
                       rs.text(QStringLiteral("Remarks"));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentPosting* posting = classFor(c.type);
        inventory_posting::InventoryDocument d = document(c.type, 100, 0, 0, 30);
        // No value becomes a null QString, and an empty one stays a string that is empty but not
        // null. Qt compares the two as equal, so the difference shows only in what the posting
        // makes of them.
        d.remarks = c.remarks ? *c.remarks : QString();
        const qint64 id = save(d, posting);
        ASSERT_NE(id, 0);
        const Links l = links(id);
        EXPECT_EQ(header(l.account).section(QLatin1Char('|'), 5), c.header);
        EXPECT_EQ(remarksOfLines(l.account), c.lines);
        // Both cash lines must carry the same text, hence one expected entry.
        EXPECT_EQ(lineRemarks(l.cash), QStringList{c.cashLineRemarks});
        // Null and empty stay apart in the database, not only on the screen.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID IN (?, "
                                       "?) AND Remarks IS NULL"),
                        {l.account, l.cash}),
                  0);
        // The document is saved unchanged, so a different text can come only from the re-posting
        // itself. The checks below read the voucher by its first id, and they would find no header
        // if it had been replaced.
        ASSERT_TRUE(edit(id, d, posting));
        EXPECT_EQ(header(l.account).section(QLatin1Char('|'), 5), c.repostedHeader);
        // The lines expect the same texts as after the first posting, also for purchase returns,
        // whose header has changed by now.
        EXPECT_EQ(remarksOfLines(l.account), c.lines);
    }
}

// A return with a total of 0 needs no sales return account when first posted but is refused when
// re-posted. The test then shows that the refusal leaves the first posting whole, and that after a
// delete the update follows the rules and the message of a first posting.
TEST_F(PostingTest, WithoutASalesReturnAccountANoughtReturnPostsButIsNotRePosted) {
    gSalesRAccount = 0;
    // The cash of 20 gives the document a cash voucher with lines beside an account voucher with
    // none, so the refused edit has something it could damage.
    inventory_posting::InventoryDocument d = document(QStringLiteral("SRETURN"), 0, 0, 0, 20);
    const qint64 id = save(d, &salesReturnPosting);
    ASSERT_NE(id, 0);
    EXPECT_TRUE(messages().messages().isEmpty());
    const Links posted = links(id);
    EXPECT_EQ(lines(posted.account), QStringList{});
    // Header and row counts are kept to compare with after the refused edit.
    const QString cashHeader = header(posted.cash);
    const QList<int> before = rowCounts();

    // The re-posting refuses before it changes anything; the rollback keeps the first posting.
    d.cashReceived = 0;
    d.remarks = QStringLiteral("Changed");
    EXPECT_FALSE(edit(id, d, &salesReturnPosting));
    // This is the re-posting's message. The first posting says Sales Return Return Account for the
    // same missing account, so the text tells which of the two paths refused.
    EXPECT_EQ(messages().texts(), QStringList{ConfiguredAccountMissing(QStringLiteral(
                                      "Sales Return Account is missing in Configuration..."))});
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(links(id).account, posted.account);
    EXPECT_EQ(links(id).cash, posted.cash);
    EXPECT_EQ(header(posted.cash), cashHeader);
    // The old amount of 20.00 must still stand, although the refused edit asked for none.
    EXPECT_EQ(lines(posted.cash), (QStringList{"120101 Dr 20.00", "110002 Cr 20.00"}));

    // An unposted document is posted as the first posting is: its total needs the account, under
    // the first posting's message.
    ASSERT_TRUE(post([&] { return salesReturnPosting.Delete_SReturnAccountVoucher(conn(), id); }));
    messages().clear();
    // The amounts are set in the table itself, because an edit through the store would post at the
    // same time. With a total of 100 the return line is needed, and with it the account that is
    // still missing.
    conn().execute(
        QStringLiteral(
            "UPDATE data_SalesInfo SET TotalAmount = 100, GrossAmount = 100 WHERE SalesID = ?"),
        {id});
    EXPECT_FALSE(post([&] { return salesReturnPosting.Update_SReturnAccountVoucher(conn(), id); },
                      &salesReturnPosting));
    EXPECT_EQ(messages().texts(),
              QStringList{ConfiguredAccountMissing(
                  QStringLiteral("Sales Return Return Account is missing in Configuration..."))});
    // The delete had emptied the ledger, and the refused posting must leave it empty, without a
    // header written ahead of its lines.
    EXPECT_EQ(vouchers(), 0);
}

// Calls the first posting again on a document that is already posted. It must settle on the
// existing pair of vouchers instead of adding another, or the document's links would lose the old
// pair and a delete could no longer reach it.
TEST_F(PostingTest, AReturnPostedTwiceKeepsOnePairAndItsDeleteTakesBoth) {
    for (const QString& type : {QStringLiteral("SRETURN"), QStringLiteral("PRETURN")}) {
        SCOPED_TRACE(type.toStdString());
        DocumentPosting* posting = classFor(type);
        inventory_posting::InventoryDocument d = document(type, 100, 0, 0, 40);
        const qint64 id = save(d, posting);
        ASSERT_NE(id, 0);
        const Links first = links(id);
        const QString cashHeader = header(first.cash);
        // Counts over the whole ledger, so that an extra voucher or line is found even when the
        // document is not linked to it.
        const int vouchersBefore = vouchers();
        const int linesBefore = voucherLines();

        // A second first posting re-posts into the document's own vouchers.
        ASSERT_TRUE(post([&] { return posting->AddVoucher(conn(), id); }));
        // Unchanged ids show that the existing vouchers were used again; equal counts alone would
        // also fit a pair that was deleted and made anew.
        EXPECT_EQ(links(id).account, first.account);
        EXPECT_EQ(links(id).cash, first.cash);
        // The whole header is compared, so the cash voucher keeps its number and takes no new
        // serial.
        EXPECT_EQ(header(first.cash), cashHeader);
        EXPECT_EQ(vouchers(), vouchersBefore);
        EXPECT_EQ(voucherLines(), linesBefore);

        ASSERT_TRUE(post([&] { return posting->DeleteVoucher(conn(), id); }));
        EXPECT_EQ(links(id).account, 0);
        EXPECT_EQ(links(id).cash, 0);
        // The links read 0 by now, so the vouchers and their lines are looked up by the ids kept
        // from the first posting. A delete that cleared the links alone would be caught here.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)"),
                        {first.account, first.cash}),
                  0);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID IN (?, ?)"),
                  {first.account, first.cash}),
            0);
        // Deleting again, with both links Null, is no failure.
        EXPECT_TRUE(post([&] { return posting->DeleteVoucher(conn(), id); }));
    }
}
