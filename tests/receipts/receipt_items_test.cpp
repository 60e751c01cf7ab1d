// The items of the item-bearing receipt types: which products each type offers and at which
// price, the lines a receipt stores with their rates, and the remarks Insert builds.
#include "TestDatabase.h"

#include "platform/db/RecordSet.h"
#include "receipts/ReceiptItems.h"

namespace {

// Products go in through addProduct, and the functions under test read and write on the fixture's
// own connection. texts() cuts the offered items down to their display text, so a comparison
// covers both their wording and their order.
class ReceiptItemsTest : public testsupport::DatabaseTest {
protected:
    // Prices are passed as QVariant so that an empty QVariant() stores NULL, which the tests use
    // for a product without a sale price. Returns the generated ProductID.
    qint64 addProduct(const QString& title, int category, const QVariant& salePrice,
                      const QVariant& unitPrice) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductTitle, CategoryID, "
                           "SalePrice, UnitPrice) VALUES (?, ?, ?, ?)"),
            {title, category, salePrice, unitPrice}, QStringLiteral("ProductID"));
    }
    static QStringList texts(const QList<receipts::ReceiptItem>& items) {
        QStringList t;
        for (const receipts::ReceiptItem& i : items)
            t << i.text;
        return t;
    }
};

TEST_F(ReceiptItemsTest, EachItemTypeOffersItsCategoryPricedForThePatientsType) {
    addProduct(QStringLiteral("X-Ray Chest"), 4, 450.5, 300);
    addProduct(QStringLiteral("X-Ray Arm"), 4, 400, 250);
    addProduct(QStringLiteral("CBC"), 7, 350, 200);
    addProduct(QStringLiteral("Ultrasound"), 8, QVariant(), 900);
    addProduct(QStringLiteral("Syringe"), 1, 10, 5);
    struct Case {
        qint64 type;
        int patientType;
        QStringList expected;
    };
    // Type 4 offers category 4, type 8 category 7 and type 10 category 8, so types 3 and 7 offer
    // nothing although category 7 has a product. Patient type 0 takes SalePrice and 1 takes
    // UnitPrice; 450.5 becomes 450 and a NULL sale price 0. Arm comes before Chest, though Chest
    // was added first.
    const Case cases[] = {
        {4, 0, {QStringLiteral("X-Ray Arm-400"), QStringLiteral("X-Ray Chest-450")}},
        {4, 1, {QStringLiteral("X-Ray Arm-250"), QStringLiteral("X-Ray Chest-300")}},
        {8, 0, {QStringLiteral("CBC-350")}},
        {10, 0, {QStringLiteral("Ultrasound-0")}},
        {10, 1, {QStringLiteral("Ultrasound-900")}},
        {3, 0, {}},
        {7, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", patient type " << c.patientType);
        EXPECT_EQ(texts(receipts::ReceiptTypeItems(conn(), c.type, c.patientType)), c.expected);
    }
}

TEST_F(ReceiptItemsTest, LinesKeepTheWholeSalePriceOncePerProduct) {
    const qint64 half = addProduct(QStringLiteral("Half"), 4, 12.5, 99); // halves to even: 12
    const qint64 odd = addProduct(QStringLiteral("Odd"), 4, 13.5, 99);   // 14
    const qint64 none = addProduct(QStringLiteral("None"), 4, QVariant(), 99);
    // `half` is passed twice and must give one line, at the place of its first mention. The
    // UnitPrice of 99 would show up as a rate if the wrong price were stored.
    receipts::SaveReceiptItems(conn(), 7, {half, odd, none, half});
    // A second receipt with a product in common shows whether reading and deleting receipt 7 leave
    // another receipt's lines alone.
    receipts::SaveReceiptItems(conn(), 8, {odd});
    const db::RecordSet r =
        conn().query(QStringLiteral("SELECT ItemID, Rate FROM data_ReceiptDetail WHERE ReceiptID = "
                                    "7 ORDER BY ReceiptDetailID"));
    QList<QPair<qint64, double>> rows;
    for (db::RecordSet row = r; !row.eof(); row.moveNext())
        rows.append({row.integer(QStringLiteral("ItemID")), row.number(QStringLiteral("Rate"))});
    EXPECT_EQ(rows, (QList<QPair<qint64, double>>{{half, 12}, {odd, 14}, {none, 0}}));
    EXPECT_EQ(receipts::StoredReceiptItems(conn(), 7), (QList<qint64>{half, odd, none}));

    receipts::DeleteReceiptItems(conn(), 7);
    EXPECT_TRUE(receipts::StoredReceiptItems(conn(), 7).isEmpty());
    EXPECT_EQ(receipts::StoredReceiptItems(conn(), 8), QList<qint64>{odd});
}

TEST(ReceiptItemRemarks, InsertReplacesWhatTheLastInsertAppended) {
    QString appended;
    QString remarks =
        receipts::RemarksWithItems(QStringLiteral("Receipt Book V.No. 5"), appended,
                                   {QStringLiteral("CBC-350"), QStringLiteral("ESR-100")});
    EXPECT_EQ(remarks, QStringLiteral("Receipt Book V.No. 5, CBC-350 + ESR-100"));
    // `appended` carries what the last call added, so passing the finished remarks back with the
    // same items removes that ending before adding it again; otherwise the items would stand
    // twice.
    remarks = receipts::RemarksWithItems(remarks, appended,
                                         {QStringLiteral("CBC-350"), QStringLiteral("ESR-100")});
    EXPECT_EQ(remarks, QStringLiteral("Receipt Book V.No. 5, CBC-350 + ESR-100"));
    remarks = receipts::RemarksWithItems(remarks, appended, {QStringLiteral("LFT-800")});
    EXPECT_EQ(remarks, QStringLiteral("Receipt Book V.No. 5, LFT-800"));
    // Remarks typed over since: the items go after what is there now.
    remarks =
        receipts::RemarksWithItems(QStringLiteral("urgent"), appended, {QStringLiteral("LFT-800")});
    EXPECT_EQ(remarks, QStringLiteral("urgent, LFT-800"));
    // With no items the old ending goes and no separator stays behind.
    EXPECT_EQ(receipts::RemarksWithItems(remarks, appended, {}), QStringLiteral("urgent"));
}

} // namespace
