// Re-posting and unposting: the cash voucher kept, removed or made as the cash changes, the
// account voucher kept with its number when the document moves, an unposted document posted
// afresh, vouchers that no longer exist, an id without a document, and the cash serial taken in
// the document's own session. The whole ledger is checked after every call.
#include "PostingFixture.h"

#include "inventory_posting/Cls_Issue.h"
#include "inventory_posting/Cls_Purchase.h"
#include "inventory_posting/Cls_Sales.h"

// Each row saves a document with one cash amount, edits it to another under a later date, and
// compares its voucher links before and after. The account voucher must keep its id in every row.
// The cash voucher goes when the new amount is 0, is made when the old amount was 0, and otherwise
// keeps its id and number.
TEST_F(PostingTest, TheCashVoucherIsKeptRemovedOrMadeAsTheCashChanges) {
    struct Case {
        const char* name;
        QString type;
        double cashBefore;
        double cashAfter;
        // Empty in two situations that the loop tells apart by cashAfter: at 0 there is no cash
        // voucher at all, while the voucher made for -20 exists with its header and has no lines.
        QStringList cashLines; // after the re-posting
    };
    // A sale and a purchase return take cash in, so 110002 is debited and the party's account
    // credited; a purchase and a sales return pay it out, with the sides exchanged. A negative
    // amount in a kept voucher turns the sides: a purchase return going from 50 to -20 gives
    // 210101 Dr 20.00, where one going to 70 gives Cr 70.00.
    const Case cases[] = {
        {"sales: cash to none", QStringLiteral("SALES"), 50, 0, {}},
        {"sales: none to cash",
         QStringLiteral("SALES"),
         0,
         30,
         {"120101 Cr 30.00", "110002 Dr 30.00"}},
        {"sales: one amount to another",
         QStringLiteral("SALES"),
         50,
         70,
         {"120101 Cr 70.00", "110002 Dr 70.00"}},
        {"purchase: cash to none", QStringLiteral("PURCHASE"), 50, 0, {}},
        {"purchase: none to cash",
         QStringLiteral("PURCHASE"),
         0,
         30,
         {"210101 Dr 30.00", "110002 Cr 30.00"}},
        {"purchase: one amount to another",
         QStringLiteral("PURCHASE"),
         50,
         70,
         {"210101 Dr 70.00", "110002 Cr 70.00"}},
        {"sales return: cash to none", QStringLiteral("SRETURN"), 50, 0, {}},
        {"sales return: none to cash",
         QStringLiteral("SRETURN"),
         0,
         30,
         {"120101 Dr 30.00", "110002 Cr 30.00"}},
        {"sales return: one amount to another",
         QStringLiteral("SRETURN"),
         50,
         70,
         {"120101 Dr 70.00", "110002 Cr 70.00"}},
        {"purchase return: cash to none", QStringLiteral("PRETURN"), 50, 0, {}},
        {"purchase return: none to cash",
         QStringLiteral("PRETURN"),
         0,
         30,
         {"210101 Cr 30.00", "110002 Dr 30.00"}},
        {"purchase return: one amount to another",
         QStringLiteral("PRETURN"),
         50,
         70,
         {"210101 Cr 70.00", "110002 Dr 70.00"}},
        // A kept voucher takes the cash whatever its sign; one made for a negative amount has no
        // lines.
        {"purchase return: one amount to a negative one",
         QStringLiteral("PRETURN"),
         50,
         -20,
         {"210101 Dr 20.00", "110002 Cr 20.00"}},
        {"purchase return: none to a negative amount", QStringLiteral("PRETURN"), 0, -20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentPosting* posting = classFor(c.type);
        // The series follows the direction of the cash, not the kind of document: sales share CR-
        // with purchase returns, and purchases share CP- with sales returns. A row of one kind
        // therefore moves the next number of the other.
        const bool receipt = c.type == QLatin1String("SALES") || c.type == QLatin1String("PRETURN");
        const QString prefix = receipt ? QStringLiteral("CR-") : QStringLiteral("CP-");
        // The last branch stands for PRETURN without testing for it, so a further kind added to
        // the table needs its own branch here, or it would be expected to carry the purchase
        // return's text.
        const QString cashText =
            c.type == QLatin1String("SALES")      ? QStringLiteral("Auto Sales Voucher")
            : c.type == QLatin1String("PURCHASE") ? QStringLiteral("Auto Purchase Voucher")
            : c.type == QLatin1String("SRETURN")  ? QStringLiteral("Auto SReturn Voucher")
                                                  : QStringLiteral("Auto PReturn Voucher");
        // Counts the vouchers of the row's series, which also gives the last serial used. That
        // holds because a row that removes its cash voucher removes the newest of the series and
        // so leaves no gap: CR-1 of the first sales row goes, and the second sales row makes CR-1
        // again.
        const auto serials = [&] {
            return count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo LIKE ?"),
                         {prefix + QLatin1Char('%')});
        };
        inventory_posting::InventoryDocument d = document(c.type, 100, 0, 0, c.cashBefore);
        const qint64 id = save(d, posting);
        ASSERT_NE(id, 0);
        const Links before = links(id);
        // The first field of the header text is the voucher number. It is read before the edit,
        // because the voucher may be gone afterwards, and it is used only by rows that keep their
        // voucher.
        const QString cashNumber = header(before.cash).section(QLatin1Char('|'), 0, 0);
        // Taken after the first posting, so it already includes that posting's cash voucher. A
        // kept voucher must leave the count as it is, and a new one must raise it by exactly one.
        const int serialsBefore = serials();

        d.cashReceived = c.cashAfter;
        // The date moves in every row, so the header check below also proves that a kept voucher
        // was written again and not just left alone.
        d.date = QDate(2024, 8, 16);
        ASSERT_TRUE(edit(id, d, posting));
        const Links after = links(id);
        EXPECT_EQ(after.account, before.account);
        if (c.cashAfter == 0) {
            EXPECT_EQ(after.cash, 0);
            EXPECT_EQ(header(before.cash), QString()); // gone with its lines
            EXPECT_EQ(
                count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"),
                      {before.cash}),
                0);
            // With no cash voucher left, the checks of lines, number and header below have nothing
            // to read.
            continue;
        }
        // A negative amount must pass here too: the row from 0 to -20 still gets a voucher and a
        // link, and the empty list on the next line then describes its missing lines.
        ASSERT_NE(after.cash, 0);
        EXPECT_EQ(lines(after.cash), c.cashLines);
        if (c.cashBefore == 0) {
            // A new voucher with the next serial of the session.
            EXPECT_EQ(serials(), serialsBefore + 1);
        } else {
            // The same id and an unchanged count together rule out a voucher that was deleted and
            // made again under the next serial.
            EXPECT_EQ(after.cash, before.cash);
            EXPECT_EQ(serials(), serialsBefore);
        }
        // The number kept or new, the header taking the document's new date.
        EXPECT_EQ(
            header(after.cash),
            QStringLiteral("%1|16-Aug-2024|%2|%3|1|%4 On 16-Aug-2024")
                .arg(c.cashBefore == 0 ? prefix + QString::number(serialsBefore + 1) : cashNumber)
                .arg(session)
                .arg(branch)
                .arg(cashText));
    }
}

// Posts a document of each kind for 100, then edits it to 60 with another date, no business unit
// and new remarks. The voucher must keep its id and number while its date, unit, remarks and lines
// follow the document. The six kinds differ in the account pair, the number's prefix and where the
// header's remarks come from.
TEST_F(PostingTest, ARepostingKeepsTheVoucherAndItsNumberAndTakesTheNewDateAndUnit) {
    struct Case {
        const char* name;
        QString type;
        QString number; // the voucher's prefix
        // The header's text after the edit depends on the kind: a sale builds it from a fixed text
        // and the new date, a purchase and a purchase return use a fixed text, and the issue, the
        // receipt and the sales return take the document's own remarks.
        QString repostedRemarks;
        QStringList lines;
    };
    const Case cases[] = {
        {"sales",
         QStringLiteral("SALES"),
         QStringLiteral("SV-"),
         QStringLiteral("Auto Sales Voucher On 16-Aug-2024"),
         {"410101 Cr 60.00", "120101 Dr 60.00"}},
        {"purchase",
         QStringLiteral("PURCHASE"),
         QStringLiteral("PV-"),
         QStringLiteral("Auto Purchase Voucher"),
         {"110101 Dr 60.00", "210101 Cr 60.00"}},
        {"issue",
         QStringLiteral("ISSUE"),
         QStringLiteral("SO-"),
         QStringLiteral("New remarks"),
         {"110101 Cr 60.00", "110105 Dr 60.00"}},
        {"receive",
         QStringLiteral("RECEIVE"),
         QStringLiteral("SI-"),
         QStringLiteral("New remarks"),
         {"110106 Dr 60.00", "110105 Cr 60.00"}},
        {"sales return",
         QStringLiteral("SRETURN"),
         QStringLiteral("SR-"),
         QStringLiteral("New remarks"),
         {"410201 Dr 60.00", "120101 Cr 60.00"}},
        {"purchase return: the fixed remark",
         QStringLiteral("PRETURN"),
         QStringLiteral("PR-"),
         QStringLiteral("Auto P.Return Voucher"),
         {"110201 Cr 60.00", "210101 Dr 60.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentPosting* posting = classFor(c.type);
        inventory_posting::InventoryDocument d = document(c.type, 100);
        const qint64 id = save(d, posting);
        ASSERT_NE(id, 0);
        const qint64 voucher = links(id).account;

        // A fresh document for 60 replaces the first one, so all its amounts agree with each
        // other. It has to take over the number of the saved document, because the expected
        // voucher number is the prefix followed by that number.
        inventory_posting::InventoryDocument moved = document(c.type, 60);
        moved.salesVNo = d.salesVNo;
        moved.date = QDate(2024, 8, 16);
        // A unit of 0 means none: the header is expected to show nothing between the two bars
        // after the session.
        moved.businessUnitId = 0;
        // The outer spaces must not reach the ledger; header and lines are both compared with the
        // trimmed text.
        moved.remarks = QStringLiteral(" New remarks ");
        ASSERT_TRUE(edit(id, moved, posting));
        EXPECT_EQ(links(id).account, voucher);
        EXPECT_EQ(header(voucher), QStringLiteral("%1%2|16-Aug-2024|%3||1|%4")
                                       .arg(c.number)
                                       .arg(d.salesVNo)
                                       .arg(session)
                                       .arg(c.repostedRemarks));
        EXPECT_EQ(lines(voucher), c.lines);
        // The voucher has two lines but one text is expected, so both must carry the same remarks.
        // They are the document's own even for sales, purchases and purchase returns, whose
        // headers hold a fixed text instead.
        EXPECT_EQ(lineRemarks(voucher), QStringList{QStringLiteral("New remarks")});

        // A stock voucher whose gross amount has become 0 keeps its header alone.
        moved.totalAmount = moved.grossAmount = moved.cashReceived = 0;
        // The stock lines go together with the amounts, so the emptied document agrees with
        // itself. For kinds other than the issue the changed copy is never saved.
        moved.lines.clear();
        if (c.type == QLatin1String("ISSUE")) {
            ASSERT_TRUE(edit(id, moved, posting));
            EXPECT_EQ(links(id).account, voucher);
            EXPECT_EQ(lines(voucher), QStringList{});
        }
    }
}

// Covers two edges of the posting methods. An update after a delete finds no vouchers and has to
// do the work of a first posting, and a call with an id that belongs to no document has to succeed
// without touching a table.
TEST_F(PostingTest, AnUnpostedDocumentIsPostedAfreshAndAnUnknownIdWritesNothing) {
    Cls_Sales sales;
    Cls_Purchase purchase;
    Cls_Issue stock;
    inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 100, 0, 0, 40);
    const qint64 id = save(d, &sales);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(post([&] { return sales.Delete_SalesAccountVoucher(conn(), id); }));
    EXPECT_EQ(links(id).account, 0);
    EXPECT_EQ(links(id).cash, 0);
    // The sale is the one document posted so far, so a total of 0 shows that its account voucher
    // and its cash voucher are both gone.
    EXPECT_EQ(vouchers(), 0);

    // Re-posted as the first posting: the document's remarks on the header, a new cash voucher.
    ASSERT_TRUE(post([&] { return sales.Update_SalesAccountVoucher(conn(), id); }));
    const Links l = links(id);
    // The remarks tell which path ran: a first posting writes the document's own text, here Ward
    // 3, while a re-posting of a sale writes Auto Sales Voucher with the date.
    EXPECT_EQ(header(l.account), QStringLiteral("SV-%1|15-Aug-2024|%2|%3|1|Ward 3")
                                     .arg(d.salesVNo)
                                     .arg(session)
                                     .arg(branch));
    EXPECT_EQ(lines(l.account), (QStringList{"410101 Cr 100.00", "120101 Dr 100.00"}));
    // The serial is 1 again, because the delete removed the session's one receipt and the next
    // number is taken from what remains.
    EXPECT_EQ(header(l.cash),
              QStringLiteral("CR-1|15-Aug-2024|%1|%2|1|Auto Sales Voucher On 15-Aug-2024")
                  .arg(session)
                  .arg(branch));

    // An id without a document: every posting method writes nothing and returns true.
    const qint64 nowhere = id + 1000;
    // One snapshot covers all the calls that follow, including the two that throw. It is compared
    // at the end, so a row written by any of them shows up there.
    const QList<int> before = rowCounts();
    // The add, update and delete of each class are listed by their own names. Issues and receipts
    // have an add and an update each but share one delete.
    const std::function<bool()> calls[] = {
        [&] { return sales.Add_SalesAccountVoucher(conn(), nowhere); },
        [&] { return sales.Update_SalesAccountVoucher(conn(), nowhere); },
        [&] { return sales.Delete_SalesAccountVoucher(conn(), nowhere); },
        [&] { return purchase.Add_PurchaseAccountVoucher(conn(), nowhere); },
        [&] { return purchase.Update_PurchaseAccountVoucher(conn(), nowhere); },
        [&] { return purchase.Delete_PurchaseAccountVoucher(conn(), nowhere); },
        [&] { return stock.Add_IssueAccountVoucher(conn(), nowhere); },
        [&] { return stock.Update_IssueAccountVoucher(conn(), nowhere); },
        [&] { return stock.Delete_StockAccountVoucher(conn(), nowhere); },
        [&] { return stock.Add_ReceiveAccountVoucher(conn(), nowhere); },
        [&] { return stock.Update_ReceiveAccountVoucher(conn(), nowhere); },
        [&] { return salesReturnPosting.Add_SReturnAccountVoucher(conn(), nowhere); },
        [&] { return salesReturnPosting.Update_SReturnAccountVoucher(conn(), nowhere); },
        [&] { return salesReturnPosting.Delete_SReturnAccountVoucher(conn(), nowhere); },
        [&] { return purchaseReturnPosting.Add_PReturnAccountVoucher(conn(), nowhere); },
        [&] { return purchaseReturnPosting.Update_PReturnAccountVoucher(conn(), nowhere); },
        [&] { return purchaseReturnPosting.Delete_PReturnAccountVoucher(conn(), nowhere); },
    };
    for (const auto& call : calls)
        EXPECT_TRUE(post(call));
    // The store's update and delete refuse it as gone, writing nothing.
    EXPECT_THROW(
        post([&] { return inventory_posting::DeleteDocument(conn(), nowhere, *d.kind, &sales); }),
        db::RecordGone);
    EXPECT_THROW(
        post([&] { return inventory_posting::SaveEditedDocument(conn(), nowhere, d, &sales); }),
        db::RecordGone);
    EXPECT_EQ(rowCounts(), before);
    // An id without a document is no error for the user either: neither the posting methods nor
    // the two refusals of the store may leave a message.
    EXPECT_TRUE(messages().messages().isEmpty());
}

// The first posting asks for an account when a line needs it, so a total of 0 gets through without
// a sales account. The re-posting asks for that account whatever the total, and the same unchanged
// document is refused.
TEST_F(PostingTest, WithoutASalesAccountANoughtTotalPostsButIsNotRePosted) {
    gSalesAccount = 0;
    Cls_Sales sales;
    inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 0);
    const qint64 id = save(d, &sales);
    ASSERT_NE(id, 0);
    EXPECT_TRUE(messages().messages().isEmpty());
    // The voucher exists with its header alone, since an amount of 0 makes no line.
    EXPECT_EQ(lines(links(id).account), QStringList{});
    EXPECT_FALSE(edit(id, d, &sales));
    EXPECT_EQ(messages().texts(), QStringList{ConfiguredAccountMissing(QStringLiteral(
                                      "Sales Account is missing in Configuration..."))});
    // A failed update of an unposted document fails as its first posting does.
    gSalesAccount = kSales;
    // With the sales account back and the discount account taken away, the next refusal can come
    // only from the discount line.
    gSalesDiscountAccount = 0;
    // Removing the voucher first sends the following edit down the path of a first posting. The
    // refused edit above left the posted voucher in place, so there is still one to delete.
    ASSERT_TRUE(post([&] { return sales.Delete_SalesAccountVoucher(conn(), id); }));
    messages().clear();
    // The total is still 0, so the discount of 0.5 is what brings in a line that needs the missing
    // account.
    d.specialDiscount = 0.5;
    d.cashReceived = 0;
    EXPECT_FALSE(edit(id, d, &sales));
    EXPECT_EQ(messages().texts(), QStringList{ConfiguredAccountMissing(QStringLiteral(
                                      "Sales Discount Account is missing in Configuration..."))});
    // The refused edit must not leave a header behind that was written before the discount account
    // was asked for.
    EXPECT_EQ(vouchers(), 0);
}

// Removes vouchers behind the document's back, so that its links point to ids that no longer
// exist, and then edits the document. The missing voucher must be made again and linked, a
// surviving account voucher must keep its id, and a later delete must succeed although both
// vouchers are gone.
TEST_F(PostingTest, VouchersThatNoLongerExistArePostedAgainAndTheirLinksCleared) {
    Cls_Sales sales;
    Cls_Purchase purchase;
    Cls_Issue stock;
    struct Case {
        const char* name;
        QString type;
        DocumentPosting* posting;
        bool dropAccountVoucher;
        bool dropCashVoucher;
    };
    const Case cases[] = {
        {"sales: the account voucher", QStringLiteral("SALES"), &sales, true, false},
        {"sales: the cash voucher", QStringLiteral("SALES"), &sales, false, true},
        {"sales: both", QStringLiteral("SALES"), &sales, true, true},
        {"purchase: the account voucher", QStringLiteral("PURCHASE"), &purchase, true, false},
        {"purchase: the cash voucher", QStringLiteral("PURCHASE"), &purchase, false, true},
        {"issue: the account voucher", QStringLiteral("ISSUE"), &stock, true, false},
        {"sales return: both", QStringLiteral("SRETURN"), &salesReturnPosting, true, true},
        {"purchase return: the account voucher", QStringLiteral("PRETURN"), &purchaseReturnPosting,
         true, false},
        {"purchase return: the cash voucher", QStringLiteral("PRETURN"), &purchaseReturnPosting,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inventory_posting::InventoryDocument d = document(c.type, 100, 0, 0, 25);
        const qint64 id = save(d, c.posting);
        ASSERT_NE(id, 0);
        const Links before = links(id);
        // Works on the ledger tables directly, because the posting classes would clear the
        // document's links as well. The lines go before their header, so that none is left under a
        // missing voucher.
        const auto drop = [&](qint64 voucher) {
            conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"),
                           {voucher});
            conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucher});
        };
        if (c.dropAccountVoucher)
            drop(before.account);
        if (c.dropCashVoucher)
            drop(before.cash);

        // The document is saved unchanged, so a new voucher id can come only from the voucher that
        // was dropped.
        ASSERT_TRUE(edit(id, d, c.posting));
        const Links after = links(id);
        ASSERT_NE(after.account, 0);
        EXPECT_NE(header(after.account), QString());
        // Checks both directions at once: a dropped account voucher must come back under a new id,
        // and one that was not dropped must keep its old id.
        EXPECT_EQ(after.account != before.account, c.dropAccountVoucher);
        // The issue row is left out because it has no cash voucher to check. For the others it is
        // required that one exists, not that it kept its id.
        if (c.type != QLatin1String("ISSUE")) {
            ASSERT_NE(after.cash, 0);
            EXPECT_NE(header(after.cash), QString());
            // Posted once: one cash voucher of the document, none left behind.
            EXPECT_EQ(
                count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)"),
                      {before.cash, after.cash}),
                1);
        }
        // No line under an id without a header.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails d LEFT JOIN Voucher v "
                                       "ON v.VoucherID = d.VoucherID WHERE v.VoucherID IS NULL")),
                  0);

        // The delete clears the links of vouchers that are gone.
        drop(after.account);
        drop(after.cash);
        // Goes through the common interface, so one call serves all kinds. It must return true and
        // still clear both links, although it finds no voucher to delete.
        ASSERT_TRUE(post([&] { return c.posting->DeleteVoucher(conn(), id); }));
        EXPECT_EQ(links(id).account, 0);
        EXPECT_EQ(links(id).cash, 0);
    }
}

// A posting's remarks name the month of the document's date by the program's own name, as every
// screen and print does: "On 15-Sep-2023", never "Sept".
TEST_F(PostingTest, APostingsRemarksNameTheMonthByTheProgramsOwnName) {
    inventory_posting::InventoryDocument sale = document(QStringLiteral("SALES"), 100, 0, 0, 20);
    // The September date lies in the earlier session, so the document has to be saved under that
    // session and not the current one.
    sale.sessionId = olderSession;
    sale.date = QDate(2023, 9, 15);
    const qint64 id = save(sale, classFor(sale.kind->type));
    ASSERT_NE(id, 0);
    // The remarks are the sixth field of the header. Taking everything from there to the end keeps
    // them whole even if they contained a bar.
    EXPECT_EQ(header(links(id).cash).section(QLatin1Char('|'), 5),
              QStringLiteral("Auto Sales Voucher On 15-Sep-2023"));
}

// Fills both cash series in the current session and then posts one document of each kind in the
// earlier one. The earlier session must start its own numbers at 1; a serial counted over all
// sessions would give the first earlier sale CR-2.
TEST_F(PostingTest, TheCashSerialOfADocumentOfAnEarlierSessionIsTakenInThatSession) {
    // The current session has cash vouchers of both series already.
    inventory_posting::InventoryDocument current = document(QStringLiteral("SALES"), 100, 0, 0, 10);
    ASSERT_NE(save(current, classFor(current.kind->type)), 0);
    inventory_posting::InventoryDocument currentPurchase =
        document(QStringLiteral("PURCHASE"), 100, 0, 0, 10);
    ASSERT_NE(save(currentPurchase, classFor(currentPurchase.kind->type)), 0);
    // The purchase is saved a second time to take the payment series further than the receipt
    // series, so a number borrowed from the current session would stand out in both.
    ASSERT_NE(save(currentPurchase, classFor(currentPurchase.kind->type)), 0);

    // The order of the rows is part of the expectation. The sale takes CR-1 and the purchase CP-1,
    // so the sales return follows with CP-2 and the purchase return with CR-2; moving a row
    // changes these numbers.
    const std::pair<QString, QString> kinds[] = {
        {QStringLiteral("SALES"),
         QStringLiteral("CR-1|30-Dec-2023|%1|%2|1|Auto Sales Voucher On 30-Dec-2023")},
        {QStringLiteral("PURCHASE"),
         QStringLiteral("CP-1|30-Dec-2023|%1|%2|1|Auto Purchase Voucher On 30-Dec-2023")},
        {QStringLiteral("SRETURN"),
         QStringLiteral("CP-2|30-Dec-2023|%1|%2|1|Auto SReturn Voucher On 30-Dec-2023")},
        {QStringLiteral("PRETURN"),
         QStringLiteral("CR-2|30-Dec-2023|%1|%2|1|Auto PReturn Voucher On 30-Dec-2023")},
    };
    for (const auto& [type, expected] : kinds) {
        SCOPED_TRACE(type.toStdString());
        inventory_posting::InventoryDocument earlier = document(type, 100, 0, 0, 20);
        earlier.sessionId = olderSession;
        earlier.date = QDate(2023, 12, 30);
        const qint64 id = save(earlier, classFor(type));
        ASSERT_NE(id, 0);
        EXPECT_EQ(header(links(id).cash), expected.arg(olderSession).arg(branch));
        // The third header field is the session. The account voucher has to lie in the document's
        // session as well, not just the cash voucher.
        EXPECT_EQ(header(links(id).account).section(QLatin1Char('|'), 2, 2),
                  QString::number(olderSession));
    }
}
