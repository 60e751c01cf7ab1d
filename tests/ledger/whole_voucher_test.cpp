// A document's vouchers handed to the ledger whole: checked before anything is written, then the
// account voucher, the cash voucher kept, removed or made, and the document's links.
#include "LedgerFixture.h"

#include "ledger/LedgerCheck.h"
#include "ledger/WholeVoucher.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <limits>

namespace {

using ledger::VoucherLine;

class WholePosting : public LedgerTest {
protected:
    // A posting of document `doc` in session 2: the account voucher "SV-1" of `lines`, and a
    // cash voucher "CR-" of `cash` when given.
    ledger::DocumentVoucherPosting posting(qint64 doc, const QList<VoucherLine>& lines,
                                           std::optional<QList<VoucherLine>> cash = {},
                                           qint64 voucherId = 0, qint64 linkedCash = 0) {
        const ledger::SystemVoucher header{QDate(2024, 7, 2), session2, 1, QStringLiteral("Auto")};
        ledger::DocumentVoucherPosting p{
            .document = {QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"), doc},
            .voucherNo = QStringLiteral("SV-1"),
            .voucherId = voucherId,
            .voucher = {header, lines},
            .cash = std::nullopt,
            .keptCashVoucherId = 0};
        if (cash)
            p.cash = ledger::CashVoucher{.prefix = QStringLiteral("CR-"),
                                         .numberingSession = session2,
                                         .linkedId = linkedCash,
                                         .wanted = true,
                                         .voucher = {header, *cash},
                                         .linesWhenMade = true};
        return p;
    }
    QString linksOf(qint64 doc) {
        const db::RecordSet rs = conn().query(
            QStringLiteral("SELECT AccountVoucherID, CashVoucherID FROM data_SalesInfo "
                           "WHERE SalesID = ?"),
            {doc});
        return rs.text(QStringLiteral("AccountVoucherID")) + QLatin1Char('/') +
               rs.text(QStringLiteral("CashVoucherID"));
    }
    const QList<VoucherLine> sale{{410001, 50, QStringLiteral("x"), 0},
                                  {110001, -50, QStringLiteral("x"), 0}};
};

// Each fault in either voucher refuses the whole posting before a row is written: inside the
// still open transaction neither voucher, no line and no link is there.
TEST_F(WholePosting, AFaultInEitherVoucherRefusesItBeforeAnythingIsWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QList<VoucherLine> account;
        QList<VoucherLine> cash;
        const char* refusal;
    } cases[] = {
        {"unbalanced cash voucher",
         sale,
         {{110001, -5, {}, 0}, {410001, 4.9999, {}, 0}},
         "Sorry, the voucher cannot be saved:\nVoucher CR-1: debits 5.0000 and credits 4.9999 "
         "differ"},
        {"unbalanced account voucher, missing cash account",
         {{410001, 50, {}, 0}},
         {{110001, 5, {}, 0}, {654321, -5, {}, 0}},
         "Sorry, the voucher cannot be saved:\nVoucher SV-1: debits 0.0000 and credits 50.0000 "
         "differ\nLine 2 of Voucher CR-1: account 654321 does not exist"},
        {"a heading",
         {{410001, 50, {}, 0}, {110000, -50, {}, 0}},
         {},
         "Sorry, the voucher cannot be saved:\nLine 2 of Voucher SV-1: account 110000 is not a "
         "Detail account"},
        {"account 0",
         sale,
         {{0, 5, {}, 0}, {110001, -5, {}, 0}},
         "Sorry, the voucher cannot be saved:\nLine 1 of Voucher CR-1: it names no account"},
        {"not a number",
         sale,
         {{110001, nan, {}, 0}, {410001, -nan, {}, 0}},
         "The amount of the voucher line on account 110001 is not a valid number."},
        {"too large",
         sale,
         {{110001, 1e16, {}, 0}, {410001, -1e16, {}, 0}},
         "The amount 1e+16 of the voucher line on account 110001 is too large to be stored."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 doc = addSalesDocument(session2);
        db::Transaction t(conn());
        QString refused;
        try {
            ledger::PostDocumentVouchers(conn(), posting(doc, c.account, c.cash));
        } catch (const db::SaveRefused& e) {
            refused = e.message();
        }
        EXPECT_EQ(refused, QLatin1String(c.refusal));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
        EXPECT_EQ(linksOf(doc), QStringLiteral("/"));
    }
}

// A cash voucher made now is named in a refusal by the number its insert would have taken: the
// series' next one after those already stored.
TEST_F(WholePosting, ARefusedCashVoucherMadeNowIsNamedByTheNextNumberOfItsSeries) {
    addVoucher(QStringLiteral("CR-4"), session2);
    const qint64 doc = addSalesDocument(session2);
    db::Transaction t(conn());
    QString refused;
    try {
        ledger::PostDocumentVouchers(
            conn(), posting(doc, sale, QList<VoucherLine>{{110001, -5, {}, 0}, {0, 5, {}, 0}}));
    } catch (const db::SaveRefused& e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, QStringLiteral("Sorry, the voucher cannot be saved:\nLine 2 of Voucher "
                                      "CR-5: it names no account"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

// The session totals are checked for the cash voucher's lines too: a cash line that takes its
// account's debits in the session beyond what a total holds refuses the whole posting, whose
// account voucher alone is stored.
TEST_F(WholePosting, ACashVoucherBeyondItsAccountsTotalRefusesTheWholePosting) {
    addAccount(110002, 110000);
    addAccount(110003, 110000);
    const double largest = 922337203685477; // the limit is 922,337,203,685,477.5807
    const qint64 earlier = addVoucher(QStringLiteral("JV-1"), session2);
    ledger::AddVoucherDetails(conn(), earlier,
                              {{110002, -largest, {}, 0}, {110003, largest, {}, 0}});
    const qint64 doc = addSalesDocument(session2);
    QString refused;
    {
        db::Transaction t(conn());
        try {
            ledger::PostDocumentVouchers(
                conn(),
                posting(doc, sale, QList<VoucherLine>{{410001, 1, {}, 0}, {110002, -1, {}, 0}}));
        } catch (const db::SaveRefused& e) {
            refused = e.message();
        }
    }
    EXPECT_EQ(refused, QStringLiteral("The total of the debits on account 110002 in the voucher's "
                                      "session is too large to be stored."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    EXPECT_EQ(linksOf(doc), QStringLiteral("/"));

    db::Transaction t(conn());
    const ledger::PostedVoucherIds alone = ledger::PostDocumentVouchers(conn(), posting(doc, sale));
    t.commit();
    EXPECT_EQ(linksOf(doc), QStringLiteral("%1/").arg(alone.voucherId));
    EXPECT_TRUE(ledger::CheckLedger(conn()).isEmpty())
        << ledger::CheckLedger(conn()).join(QLatin1Char('\n')).toStdString();
}

// The cash voucher through the postings of one document: made and linked; kept with its id and
// number while wanted; removed with its link when not; made again, its header alone when it is
// to have none; a linked one that is gone made anew.
TEST_F(WholePosting, TheCashVoucherIsKeptRemovedOrMadeAndTheLinksFollow) {
    const qint64 doc = addSalesDocument(session2);
    const QList<VoucherLine> cash{{410001, 20, {}, 0}, {110001, -20, {}, 0}};
    auto lines = [this](qint64 voucher) {
        return count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"),
                     {voucher});
    };
    auto number = [this](qint64 voucher) {
        return conn()
            .scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = ?"), {voucher})
            .toString();
    };
    const ledger::PostedVoucherIds first =
        ledger::PostDocumentVouchers(conn(), posting(doc, sale, cash));
    EXPECT_EQ(number(first.cashVoucherId), QStringLiteral("CR-1"));
    EXPECT_EQ(linksOf(doc), QStringLiteral("%1/%2").arg(first.voucherId).arg(first.cashVoucherId));
    addVoucher(QStringLiteral("CR-2"), session2); // another's, taken meanwhile

    // Re-posted with cash: both kept in place, their lines written anew.
    const ledger::PostedVoucherIds kept = ledger::PostDocumentVouchers(
        conn(), posting(doc, sale, cash, first.voucherId, first.cashVoucherId));
    EXPECT_EQ(kept.voucherId, first.voucherId);
    EXPECT_EQ(kept.cashVoucherId, first.cashVoucherId);
    EXPECT_EQ(number(kept.cashVoucherId), QStringLiteral("CR-1"));
    EXPECT_EQ(lines(kept.voucherId), 2);
    EXPECT_EQ(lines(kept.cashVoucherId), 2);

    // Without cash: it goes, with its lines and its link.
    ledger::DocumentVoucherPosting none =
        posting(doc, sale, cash, kept.voucherId, kept.cashVoucherId);
    none.cash->wanted = false;
    EXPECT_EQ(ledger::PostDocumentVouchers(conn(), none).cashVoucherId, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"),
                    {kept.cashVoucherId}),
              0);
    EXPECT_EQ(lines(kept.cashVoucherId), 0);
    EXPECT_EQ(linksOf(doc), QStringLiteral("%1/").arg(kept.voucherId));

    // Made again, under the next number, with its header alone.
    ledger::DocumentVoucherPosting bare = posting(doc, sale, cash, kept.voucherId);
    bare.cash->linesWhenMade = false;
    const qint64 made = ledger::PostDocumentVouchers(conn(), bare).cashVoucherId;
    EXPECT_EQ(number(made), QStringLiteral("CR-3"));
    EXPECT_EQ(lines(made), 0);

    // A linked voucher that is gone: its stray lines removed, a new one made.
    conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {made});
    conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                  "DrOrCr, Remarks, PatientID) VALUES (?, 110001, 1, 'Dr', '', 1)"),
                   {made});
    const qint64 anew =
        ledger::PostDocumentVouchers(conn(), posting(doc, sale, cash, kept.voucherId, made))
            .cashVoucherId;
    EXPECT_NE(anew, made);
    EXPECT_EQ(lines(made), 0);
    EXPECT_EQ(lines(anew), 2);
    EXPECT_EQ(linksOf(doc), QStringLiteral("%1/%2").arg(kept.voucherId).arg(anew));
    EXPECT_TRUE(ledger::CheckLedger(conn()).isEmpty())
        << ledger::CheckLedger(conn()).join(QLatin1Char('\n')).toStdString();
}

} // namespace
