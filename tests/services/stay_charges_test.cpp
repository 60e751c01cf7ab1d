// The charges of a stay priced under the windows: each kind of slot over the stay's days and the
// orders of its whole days (an order of the admission's day before the admission counts, one
// after the last day does not), the slots without items, the package slot, and the free charge
// types that fill the first 30 active places only where a window lists them.
#include "TestDatabase.h"

#include "services/StayCharges.h"

#include <QMap>

namespace {

using services::SlotPrice;

const QDateTime kAdmitted{QDate(2026, 3, 1), QTime(10, 0)};
const QDateTime kUntil{QDate(2026, 3, 3), QTime(15, 0)}; // 53 hours: 2.5 days
constexpr qint64 kPatient = 40;
constexpr qint64 kLabCategory = 70;

// The slots both windows price alike with the package and the rate slots beside them; a plain
// line shows "-----" and "-".
services::SlotPlan everyKind(SlotPrice beyondFixed = SlotPrice::Plain) {
    services::SlotPlan plan =
        services::StaySlots({{9, SlotPrice::Package}, {12, SlotPrice::DefaultRate}});
    plan.beyondFixed = beyondFixed;
    plan.plainAmount = QStringLiteral("-");
    plan.plainRemark = QStringLiteral("-----");
    return plan;
}

class StayCharges : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const qint64 blood = product(QStringLiteral("Blood Count"), kLabCategory);
        const qint64 urine = product(QStringLiteral("Urine Test"), kLabCategory + 1);
        const qint64 chest = product(QStringLiteral("Chest X-Ray"), kLabCategory + 2);
        // Slot 1: the services of items 501 and 502; slot 3 has no item list stored (NULL).
        slot(1, 0, QStringLiteral("501,502"));
        slot(3, 0, QVariant(QMetaType(QMetaType::QString)));
        slot(9, 15000, QStringLiteral("4"), QStringLiteral("Maternity"));
        slot(12, QVariant(QMetaType(QMetaType::Double)), QStringLiteral(""));
        slot(13, 500, QStringLiteral(""));
        slot(16, 0, QString::number(kLabCategory));
        slot(17, 0, QStringLiteral(""));
        slot(19, 700, QStringLiteral("501"));

        order("HS-1", 501, 2, QDateTime(kAdmitted.date(), QTime(9, 0)), QStringLiteral("Dressing"));
        order("HS-2", 502, 1, QDateTime(kUntil.date(), QTime(23, 59, 30)),
              QStringLiteral("Dressing"));
        order("HS-3", 502, 3, QDateTime(kUntil.date(), QTime(12, 0)), QStringLiteral("Oxygen"));
        order("HS-4", 501, 5, kUntil.date().addDays(1).startOfDay(), QStringLiteral("Late"));
        order("HS-5", 503, 4, kUntil, QStringLiteral("Other Item"));
        order("HS-6", 501, 7, kUntil, QStringLiteral("Other Patient"), kPatient + 1);
        order("LT-1", blood, 1, QDateTime(kAdmitted.date(), QTime(0, 5)));
        order("LT-2", blood, 2, QDateTime(kUntil.date(), QTime(23, 59)));
        order("LT-3", blood, 4, kUntil.date().addDays(1).startOfDay());
        order("LT-4", urine, 8, kUntil);
        order("XR-1", chest, 1.5, kUntil);
        order("XR-2", blood, 0.5, kAdmitted);
        order("XR-3", chest, 9, kAdmitted.date().addDays(-1).startOfDay().addSecs(23 * 3600));
    }

    qint64 product(const QString& title, qint64 category) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductTitle, CategoryID) VALUES (?, ?)"),
            {title, category}, QStringLiteral("ProductID"));
    }
    void slot(qint64 id, const QVariant& rate, const QVariant& items,
              const QString& remarks = QString()) {
        owner().execute(
            QStringLiteral("UPDATE gen_ChargesInfo SET DefaultRate = ?, CIDString = ?, Remarks = ? "
                           "WHERE ChargesID = ?"),
            {rate, items, remarks, id});
    }
    void order(const char* number, qint64 item, double qty, const QDateTime& at,
               const QString& remark = QString(), qint64 patient = kPatient) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO Orders (OrderNo, PatientID, ItemID, QTY, EntryDateTime, OrderDate, "
                "ChargesRemarks) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QLatin1String(number), patient, item, qty, at, at, remark});
    }
    qint64 freeCharge(const QString& title) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle, CIDString, "
                           "DefaultRate, Discontinue) VALUES (?, '', 100, 0)"),
            {title}, QStringLiteral("ChargesID"));
    }
    static QMap<qint64, services::ChargeLine> byId(const QList<services::ChargeLine>& lines) {
        QMap<qint64, services::ChargeLine> out;
        for (const services::ChargeLine& line : lines)
            out.insert(line.chargesId, line);
        return out;
    }
    static services::PricedStay stay(qint64 package = 0) {
        return {.patient = kPatient,
                .admitted = kAdmitted,
                .until = kUntil,
                .package = package,
                .roomRate = 800};
    }
};

TEST_F(StayCharges, EachSlotIsPricedAsThePlanNamesIt) {
    const QList<services::ChargeLine> lines = services::StayChargeLines(stay(4), everyKind());
    const QMap<qint64, services::ChargeLine> line = byId(lines);
    struct Case {
        qint64 slot;
        QString remark;
        QVariant amount; // a number, the plain "-", or NULL
    };
    const Case cases[] = {
        // The ordered services of the slot's items, cut at the last day's end, with their remarks.
        {1, QStringLiteral(" 2 Dressing,  1 Oxygen"), 6.0},
        // No items stored: the list '0', which nobody orders.
        {3, QString(), 0.0},
        {9, QStringLiteral("Maternity"), 15000.0},
        {12, QStringLiteral("-----"), QVariant()},
        {13, QStringLiteral("2.5 Days Charges @ 500/-Day."), 1250.0},
        {14, QStringLiteral("2.5 Days Charges @ 800/-Day."), 2000.0},
        // The laboratory orders of the slot's category from the admission's day to the last one.
        {16, QStringLiteral("Total Lab Charges "), 3.0},
        // Without a category every X-ray order of the stay's days.
        {17, QStringLiteral("Total X-Ray Charges "), 2.0},
        // A plain slot prices nothing, whatever its rate and items.
        {19, QStringLiteral("-----"), QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(line.contains(c.slot));
        EXPECT_EQ(line[c.slot].remark, c.remark);
        if (c.amount.isNull())
            EXPECT_TRUE(line[c.slot].amount.isNull());
        else if (c.amount.typeId() == QMetaType::QString)
            EXPECT_EQ(line[c.slot].amount.toString(), c.amount.toString());
        else
            EXPECT_DOUBLE_EQ(line[c.slot].amount.toDouble(), c.amount.toDouble());
    }
    // A service or laboratory slot without items or a category has no line.
    EXPECT_FALSE(line.contains(2));
    slot(16, 0, QStringLiteral(""));
    EXPECT_FALSE(byId(services::StayChargeLines(stay(4), everyKind())).contains(16));
    // The slots with a line, in charge type order, with their titles.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.front().chargesId, 1);
    EXPECT_EQ(lines.back().chargesId, 19);
    EXPECT_EQ(line[13].title, QStringLiteral("Day Charges"));
}

TEST_F(StayCharges, DaysCountFromTheAdmissionToTheMomentPricedUpTo) {
    const auto daily = [this](const QDateTime& until, qint64 package) {
        services::PricedStay s = stay(package);
        s.until = until;
        return byId(services::StayChargeLines(s, everyKind()))[13];
    };
    // Six hours are half a day, a discharge before the admission none, the one-day package one.
    EXPECT_DOUBLE_EQ(daily(kAdmitted.addSecs(6 * 3600), 0).amount.toDouble(), 250);
    EXPECT_EQ(daily(kAdmitted.addSecs(-3600), 0).remark,
              QStringLiteral("0 Days Charges @ 500/-Day."));
    EXPECT_DOUBLE_EQ(daily(kAdmitted.addDays(4), 3).amount.toDouble(), 500);
}

TEST_F(StayCharges, ThePackageSlotChargesOnlyThePackageItNames) {
    const struct {
        qint64 package;
        QString items;
        bool charged;
    } cases[] = {{4, QStringLiteral(" 4 "), true},
                 {5, QStringLiteral("4"), false},
                 {0, QStringLiteral("4"), false},
                 // A slot that names no package charges a stay without one.
                 {0, QStringLiteral(""), true},
                 {4, QStringLiteral(""), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        SCOPED_TRACE(c.items.toStdString());
        slot(9, 15000, c.items, QStringLiteral("Maternity"));
        const services::ChargeLine line =
            byId(services::StayChargeLines(stay(c.package), everyKind()))[9];
        EXPECT_EQ(line.remark, c.charged ? QStringLiteral("Maternity") : QStringLiteral("-----"));
        EXPECT_EQ(line.amount.toString(),
                  c.charged ? QStringLiteral("15000") : QStringLiteral("-"));
    }
}

TEST_F(StayCharges, FreeChargeTypesTakeTheDiscontinuedSlotsPlacesWhereThePlanListsThem) {
    // Slot 5 would list its services, were it not discontinued.
    slot(5, 0, QStringLiteral("501"));
    owner().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET Discontinue = 1 WHERE ChargesID = 5"));
    const qint64 oxygen = freeCharge(QStringLiteral("Oxygen"));
    const qint64 beyond = freeCharge(QStringLiteral("Nebulizer")); // the 31st active: never read

    const QList<services::ChargeLine> listed =
        services::StayChargeLines(stay(), everyKind(SlotPrice::Plain));
    ASSERT_EQ(listed.size(), 10);
    EXPECT_EQ(listed.back().chargesId, oxygen);
    EXPECT_EQ(listed.back().remark, QStringLiteral("-----"));
    EXPECT_EQ(listed.back().amount.toString(), QStringLiteral("-"));
    EXPECT_FALSE(byId(listed).contains(5));
    EXPECT_FALSE(byId(listed).contains(beyond));

    const QList<services::ChargeLine> fixedOnly =
        services::StayChargeLines(stay(), everyKind(SlotPrice::NoLine));
    ASSERT_EQ(fixedOnly.size(), 9);
    EXPECT_EQ(fixedOnly.back().chargesId, 19);
}

} // namespace
