// The receipt links of discharge bills: one per grid row, none for an empty grid, a document in
// two bills linked twice, removed by bill, and read back for display with the documents'
// columns, also when a document is gone; a linked document kept from deletion and a gone one
// never linked, also by two workstations at once.
#include "OtherWorkstation.h"
#include "TestDatabase.h"

#include "bill_fixed/BillLinks.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "receipts/ReceiptRecords.h"

#include <QDate>

#include <functional>

namespace {

class BillLinks : public testsupport::DatabaseTest {
protected:
    qint64 addDocument(const QString& type, qint64 number, const QDate& date, double amount) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, Type, "
                           "TotalAmount, ReceiptTypeID, "
                           "Remarks, PatientID, SessionID) VALUES (?, ?, ?, ?, 3, ?, 10, 1)"),
            {number, date, type, amount, QStringLiteral("Advance of %1").arg(number)},
            QStringLiteral("ReceiptID"));
    }
    // What a save refuses of `write`, run in a transaction of its own here; empty once committed.
    QString refusalOf(const std::function<void(db::Connection&)>& write) {
        db::Transaction t(conn());
        try {
            write(conn());
            t.commit();
        } catch (const db::SaveRefused& e) {
            return e.message();
        }
        return QString();
    }
    qint64 count(qint64 document) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                    {document})
            .toLongLong();
    }
    qint64 links(const QString& where = QStringLiteral("1 = 1"), const QVariantList& params = {}) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE ") +
                        where,
                    params)
            .toLongLong();
    }
};

TEST_F(BillLinks, EachGridRowIsOneLinkAndADocumentMayStandInTwoBills) {
    using bill_fixed::LinkGrid;
    const qint64 a = addDocument(QStringLiteral("REC"), 1, QDate(2026, 3, 2), 500);
    const qint64 b = addDocument(QStringLiteral("Dr"), 2, QDate(2026, 3, 1), 250.5);
    const qint64 refund = addDocument(QStringLiteral("Cr"), 3, QDate(2026, 3, 2), 20);
    bill_fixed::InsertBillLinks(conn(), 101, {a, b}, LinkGrid::Receipts);
    bill_fixed::InsertBillLinks(conn(), 101, {refund}, LinkGrid::Expenses);
    bill_fixed::InsertBillLinks(conn(), 102, {a}, LinkGrid::Receipts);
    // Grids holding only their heading row write nothing.
    bill_fixed::InsertBillLinks(conn(), 103, {}, LinkGrid::Receipts);
    bill_fixed::InsertBillLinks(conn(), 103, {}, LinkGrid::Expenses);
    EXPECT_EQ(links(), 4);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 103")), 0);
    EXPECT_EQ(links(QStringLiteral("ReceiptID = ?"), {a}), 2);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 101 AND Type = 'EXP'")), 1);

    // Read for display: by date, with the document's number, amount, type title and remarks.
    db::RecordSet rec = bill_fixed::ReadBillLinks(conn(), 101, LinkGrid::Receipts);
    ASSERT_EQ(rec.recordCount(), 2);
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptID")), b);
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_DOUBLE_EQ(rec.number(QStringLiteral("TotalAmount")), 250.5);
    EXPECT_EQ(rec.value(QStringLiteral("ReceiptTypeTitle")).toString(),
              QStringLiteral("ECG / Treatment"));
    EXPECT_EQ(rec.value(QStringLiteral("Remarks")).toString(), QStringLiteral("Advance of 2"));
    rec.moveNext();
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptID")), a);
    EXPECT_EQ(bill_fixed::ReadBillLinks(conn(), 101, LinkGrid::Expenses).recordCount(), 1);

    // A document whose row is gone (deleted outside the receipt windows) still shows its link.
    conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {b});
    rec = bill_fixed::ReadBillLinks(conn(), 101, LinkGrid::Receipts);
    ASSERT_EQ(rec.recordCount(), 2);
    rec.moveLast();
    EXPECT_EQ(rec.integer(QStringLiteral("ReceiptID")), b);
    EXPECT_TRUE(rec.isNull(QStringLiteral("ReceiptVNo")));

    // Deleting by bill takes that bill's links only.
    bill_fixed::DeleteBillLinks(conn(), 101);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 101")), 0);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 102")), 1);
}

// A document stays while a bill links it: its delete is refused until every bill that links it
// is deleted. A bill never links a document that is gone: the whole save is refused, nothing
// linked.
TEST_F(BillLinks, ALinkedDocumentStaysAndAGoneOneIsNeverLinked) {
    using bill_fixed::LinkGrid;
    const qint64 a = addDocument(QStringLiteral("EXP"), 4, QDate(2026, 3, 2), 75);
    const qint64 b = addDocument(QStringLiteral("REC"), 5, QDate(2026, 3, 2), 90);
    bill_fixed::InsertBillLinks(conn(), 101, {a}, LinkGrid::Expenses);
    bill_fixed::InsertBillLinks(conn(), 102, {a}, LinkGrid::Expenses);
    const auto deleting = [&](qint64 document) {
        return [=](db::Connection& c) { receipts::DeleteReceiptRows(c, document); };
    };
    EXPECT_EQ(refusalOf(deleting(a)), receipts::kLinkedToBill);
    bill_fixed::DeleteBillLinks(conn(), 101);
    EXPECT_EQ(refusalOf(deleting(a)), receipts::kLinkedToBill);
    EXPECT_EQ(links(), 1);
    bill_fixed::DeleteBillLinks(conn(), 102);
    EXPECT_EQ(refusalOf(deleting(a)), QString());
    EXPECT_EQ(count(a), 0);

    for (const QList<qint64>& documents : {QList<qint64>{a}, QList<qint64>{b, a}}) {
        EXPECT_EQ(refusalOf([&](db::Connection& c) {
                      bill_fixed::InsertBillLinks(c, 103, documents, LinkGrid::Receipts);
                  }),
                  bill_fixed::kLinkedDocumentGone);
        EXPECT_EQ(links(), 0);
    }
}

// Two workstations at once, whichever comes first: a bill being saved holds the documents it
// links, so a delete under way waits for it and then refuses; a delete under way makes the bill
// wait for it and then find the document gone.
TEST_F(BillLinks, ABillAndADeleteAtOnceNeverLeaveALinkToAGoneDocument) {
    using bill_fixed::LinkGrid;
    const qint64 a = addDocument(QStringLiteral("REC"), 6, QDate(2026, 3, 2), 40);
    const qint64 b = addDocument(QStringLiteral("Cr"), 7, QDate(2026, 3, 2), 15);
    // The delete of a receipt window: the document's row locked first, then its rows deleted.
    const auto deleting = [](qint64 document) {
        return [=](db::Connection& c) {
            db::lockStoredRow(c, QStringLiteral("data_ReceiptsInfo"), QStringLiteral("ReceiptID"),
                              document);
            receipts::DeleteReceiptRows(c, document);
        };
    };
    const auto linking = [](qint64 bill, qint64 document) {
        return [=](db::Connection& c) {
            bill_fixed::InsertBillLinks(c, bill, {document}, LinkGrid::Receipts);
        };
    };

    QString refused;
    EXPECT_EQ(testsupport::actAfterAnotherWrites(conn(), linking(201, a),
                                                 [&] { refused = refusalOf(deleting(a)); }),
              QString());
    EXPECT_EQ(refused, receipts::kLinkedToBill);
    EXPECT_EQ(count(a), 1);

    EXPECT_EQ(testsupport::actAfterAnotherWrites(conn(), deleting(b),
                                                 [&] { refused = refusalOf(linking(202, b)); }),
              QString());
    EXPECT_EQ(refused, bill_fixed::kLinkedDocumentGone);
    EXPECT_EQ(count(b), 0);
    EXPECT_EQ(links(QStringLiteral("AdmitID = 202")), 0);
}

} // namespace
