// What was ordered during a stay: quantities and remarks over whole days.
#include "TestDatabase.h"

#include "services/OrderedServices.h"

namespace {

// Orders are written straight to the table and the two query functions are then asked for one day,
// one patient and one kind of order number. The same six rows serve all the expectations, each
// chosen to be counted or left out for a single reason.
class OrderedServices : public testsupport::DatabaseTest {
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { owner().execute(sql, params); }
};

TEST_F(OrderedServices, OrderQueriesCoverWholeDaysAndSummariseRemarks) {
    // The time goes into both EntryDateTime and OrderDate, and the patient is fixed at 5.
    const auto order = [&](const QString& no, int item, double qty, const QDateTime& at,
                           const QVariant& remark) {
        exec(QStringLiteral("INSERT INTO Orders (OrderNo, PatientID, ItemID, QTY, EntryDateTime, "
                            "OrderDate, ChargesRemarks) VALUES (?, 5, ?, ?, ?, ?, ?)"),
             {no, item, qty, at, at, remark});
    };
    const QDate day(2025, 3, 31);
    order(QStringLiteral("HS-1"), 3, 2, QDateTime(day, QTime(9, 0)), QStringLiteral("A"));
    order(QStringLiteral("HS-2"), 3, 1, QDateTime(day, QTime(23, 59, 30)), QStringLiteral("A"));
    order(QStringLiteral("HS-3"), 4, 5, QDateTime(day, QTime(12, 0)), QStringLiteral("B"));
    order(QStringLiteral("HS-4"), 3, 7, QDateTime(day.addDays(1), QTime(0, 0)),
          QStringLiteral("C"));
    order(QStringLiteral("LT-9"), 3, 1, QDateTime(day, QTime(10, 0)), {});
    order(QStringLiteral("HS-5"), 4, 1, QDateTime(day, QTime(13, 0)), {});

    // HS-1, HS-2, HS-3 and HS-5 give 2 + 1 + 5 + 1 = 9; LT-9 fails on its prefix and HS-4 on its
    // date.
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"), {}),
                     9);
    // The last seconds of the day count: the period ends at the next day's 00:00.
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"),
                                        QStringLiteral("3")),
                     3);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"),
                                        QStringLiteral("3, 4")),
                     9);
    // Text that is no list of item numbers must match nothing; read as a condition it would be
    // true for all orders.
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"),
                                        QStringLiteral("3) OR (1=1")),
                     0);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("XR"), day, day, QStringLiteral("5"), {}),
                     0);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("6"), {}),
                     0);

    // The figures count orders, not quantities: A has two orders with quantity 3 between them.
    EXPECT_EQ(GetOrderRemarksSummary(QStringLiteral("HS"), day, day, QStringLiteral("5"), {}),
              QStringLiteral(" 0 ,  2 A,  1 B")); // the orders without a remark first

    EXPECT_EQ(GetOrderRemarksSummary(QStringLiteral("HS"), day.addDays(5), day.addDays(5),
                                     QStringLiteral("5"), {}),
              QString());
}

} // namespace
