// The frame's shared procedures: look-ups, order and balance queries, lab history, record
// navigation and the delete guard, over the delivered database on both engines.
#include "TestDatabase.h"

#include "frame/DeleteGuard.h"
#include "frame/Navigation.h"
#include "frame/SharedLookups.h"

namespace {

class SharedProcedures : public testsupport::DatabaseTest {
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
};

TEST_F(SharedProcedures, LookUpsAnswerTheirValueOrTheNothingFoundDefault) {
    exec(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AccountNo) "
                        "VALUES (50, 210007, 'Dr. O''Hara', 210007)"));
    exec(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyTitle) VALUES (51, 'No code')"));
    EXPECT_EQ(GetPartyIDByCode(QStringLiteral("210007")), 50);
    EXPECT_EQ(GetPartyIDByCode(QStringLiteral("999999")), 0);
    EXPECT_EQ(GetPartyIDByCode(QStringLiteral("21' OR 1=1 --")), 0); // not a number: no query
    EXPECT_EQ(GetPartyCodeByID(50), QStringLiteral("210007"));
    EXPECT_EQ(GetPartyCodeByID(51), QString());
    EXPECT_EQ(GetPartyIDByAccountNo(210007), 50);

    exec(QStringLiteral("INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, SalePrice, "
                        "UnitPrice) VALUES (7, 1007, 'Syrup', 12.5, 13.5)"));
    exec(QStringLiteral("INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, SalePrice, "
                        "UnitPrice) VALUES (8, 1008, 'Tablet', 13.5, 12.5)"));
    EXPECT_EQ(GetProductRate(7, 0), 12);
    EXPECT_EQ(GetProductRate(8, 0), 14);
    EXPECT_EQ(GetProductRate(7, 1), 14);
    EXPECT_EQ(GetProductRate(8, 1), 12);
    EXPECT_EQ(GetProductRate(7, 5), 0);
    EXPECT_DOUBLE_EQ(GetProductDefaultRate(7), 12.5);
    EXPECT_EQ(GetProductIDByCode(1008), 8);
    EXPECT_EQ(GetProductCodeByID(8), QStringLiteral("1008"));

    exec(QStringLiteral("INSERT INTO gen_TestsInfo (TestID, TestTitle, TestRate, DefaultValueT) "
                        "VALUES (3, 'CBC', NULL, 'Normal')"));
    EXPECT_DOUBLE_EQ(GetTestRate(3), 0);
    EXPECT_EQ(GetTestDefaultValue(3), QStringLiteral("Normal"));
    EXPECT_EQ(GetTestDefaultValue(4), QString());

    exec(QStringLiteral("INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName) "
                        "VALUES (9, 44, 'Nurse')"));
    EXPECT_EQ(GetEmployeeIDByCode(QStringLiteral(" 44 ")), 9);
    EXPECT_EQ(GetEmployeeIDByCode(QStringLiteral("4'4")), 0);
    EXPECT_EQ(GetEmployeeCodeByID(9), QStringLiteral("44"));
    EXPECT_EQ(GetPatientName(1), QStringLiteral("NO PATIENT"));
}

TEST_F(SharedProcedures, RoomRateFollowsThePanelGroup) {
    exec(QStringLiteral("INSERT INTO gen_RoomInfo (RoomID, RoomTitle, DefaultRate, PRate) "
                        "VALUES (4, 'Private 4', 1500, 2000)"));
    exec(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyName, GID) "
                        "VALUES (20, 'Insurer', 2)"));
    exec(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyName, GID) "
                        "VALUES (21, 'Employer', 1)"));
    EXPECT_DOUBLE_EQ(GetRoomRate(4, 21), 1500);
    EXPECT_DOUBLE_EQ(GetRoomRate(4, 20), 2000);
    EXPECT_DOUBLE_EQ(GetRoomRate(4, 0), 1500); // the delivered "no panel" company
    EXPECT_DOUBLE_EQ(GetRoomRate(99, 21), 0);
}

TEST_F(SharedProcedures, OrderQueriesCoverWholeDaysAndSummariseRemarks) {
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
    order(QStringLiteral("HS-4"), 3, 7, QDateTime(day.addDays(1), QTime(0, 0)), QStringLiteral("C"));
    order(QStringLiteral("LT-9"), 3, 1, QDateTime(day, QTime(10, 0)), {});

    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"), {}), 8);
    // The last seconds of the day count: the period ends at the next day's 00:00.
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"),
                                        QStringLiteral("3")),
                     3);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"),
                                        QStringLiteral("3, 4")),
                     8);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("5"),
                                        QStringLiteral("3) OR (1=1")),
                     0);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("XR"), day, day, QStringLiteral("5"), {}), 0);
    EXPECT_DOUBLE_EQ(GetOrderedQuantity(QStringLiteral("HS"), day, day, QStringLiteral("6"), {}), 0);

    EXPECT_EQ(GetOrderRemarksSummary(QStringLiteral("HS"), day, day, QStringLiteral("5"), {}),
              QStringLiteral(" 2 A,  1 B"));
    EXPECT_EQ(GetOrderRemarksSummary(QStringLiteral("HS"), day.addDays(5), day.addDays(5),
                                     QStringLiteral("5"), {}),
              QString());
}

TEST_F(SharedProcedures, PatientMedicineBalanceOverSalesReceiptsAndReturns) {
    exec(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (40, 'Admitted')"));
    exec(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, AdmitDate, PatientID, Type) "
                        "VALUES (1, 1, ?, 40, 'ADMIT')"),
         {QDateTime(QDate(2025, 1, 5), QTime(8, 0))});
    const auto sale = [&](const char* type, double gross, double discount, double cash) {
        exec(QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, Type, CustomerName, GrossAmount, "
                            "SpecialDiscount, CashReceived) VALUES (1, ?, '40', ?, ?, ?)"),
             {QString::fromLatin1(type), gross, discount, cash});
    };
    sale("SALES", 1000, 100, 0);
    exec(QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, PatientID, ReceiptTypeID, Type, "
                        "Amount, TotalAmount) VALUES (1, 40, 16, 'REC', 500, 500)"));
    sale("SRETURN", 100, 0, 100); // paid back in cash: does not count
    const QList<qint64> pharmacy{16};
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 1, 0, pharmacy), 900);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 2, 0, pharmacy), 500);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 400);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 3, 0, pharmacy), 0);

    sale("SRETURN", 100, 0, 0); // not settled in cash
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 2, 0, pharmacy), 600);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 300);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 3, 0, pharmacy), 100);
    // No pharmacy receipt types: only the returns count as receipts.
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 2, 0, {}), 100);
    // A discharged-status query for an admitted patient, and no patient at all: 0.
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 1, pharmacy), 0);
    EXPECT_DOUBLE_EQ(GetPatientBalance(0, 0, 0, pharmacy), 0);

    // Whole numbers, halves to the even neighbour: 250.5 -> 250, 251.5 -> 252.
    sale("SALES", 50.5, 0, 0); // balance 300 + 50.5 = 350.5
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 350);
    sale("SALES", 1, 0, 0); // 351.5
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 352);
}

TEST_F(SharedProcedures, PreviousTestResultsComeFromTheTwoLatestEarlierBookings) {
    const QDateTime newSample(QDate(2025, 6, 1), QTime(10, 0));
    const auto booking = [&](int id, const QDateTime& sample, const QString& value) {
        exec(QStringLiteral("INSERT INTO data_PatientTestsInfo (PatientTestID, PatientID, SampleDate, "
                            "PatientReportDate) VALUES (?, 8, ?, ?)"),
             {id, sample, QDateTime(sample.date(), QTime(0, 0))});
        exec(QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                            "VALUES (?, 3, ?)"),
             {id, value});
    };
    booking(10, QDateTime(QDate(2025, 5, 1), QTime(9, 0)), QStringLiteral("ten"));
    booking(15, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), QStringLiteral("fifteen's"));
    booking(12, QDateTime(QDate(2025, 4, 1), QTime(9, 0)), QStringLiteral("twelve"));
    booking(14, newSample, QStringLiteral("same time: not earlier"));
    booking(20, newSample, QString());
    exec(QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID) VALUES (20, 1)"));

    UpdatePreviousTestResults(20, 8, newSample);
    auto rs = conn().query(QStringLiteral("SELECT Head2, PatientValue2, Head3, PatientValue3 FROM "
                                          "data_PatientTestsDetail WHERE PatientTestID = 20 AND TestID = 3"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("PatientValue2"), QStringLiteral("fifteen's"));
    EXPECT_EQ(rs.text("PatientValue3"), QStringLiteral("twelve"));
    EXPECT_EQ(rs.text("Head2"), QLocale().toString(QDate(2025, 3, 1), QLocale::ShortFormat));
}

TEST(WhereClause, FindsTheFirstWhereOutsideParentheses) {
    QString where = QStringLiteral("untouched");
    EXPECT_FALSE(GetWhereClause(QStringLiteral("SELECT * FROM gen_RegionInfo"), where));
    EXPECT_EQ(where, QStringLiteral("untouched"));
    EXPECT_TRUE(GetWhereClause(QStringLiteral("SELECT * FROM Voucher Where SessionID = 2 AND "
                                              "VoucherNo LIKE 'CP-%'"),
                               where));
    EXPECT_EQ(where, QStringLiteral(" Where SessionID = 2 AND VoucherNo LIKE 'CP-%'"));
    EXPECT_FALSE(GetWhereClause(QStringLiteral("SELECT a.*, (SELECT 1 FROM x WHERE y = 1) AS z FROM a"),
                                where));
    EXPECT_TRUE(GetWhereClause(QStringLiteral("SELECT (SELECT 1 FROM x WHERE y=1) z FROM a WHERE b=2"),
                               where));
    EXPECT_EQ(where, QStringLiteral(" WHERE b=2"));
    EXPECT_FALSE(GetWhereClause(QStringLiteral("SELECT * FROM a\nWHERE b=2"), where));
}

class NavigationTest : public SharedProcedures {
protected:
    NavigationState regions() {
        NavigationState s;
        s.base = db::Statement(QStringLiteral("SELECT RegionID, RegionTitle FROM gen_RegionInfo"));
        s.tableName = QStringLiteral("gen_RegionInfo");
        s.keyColumn = QStringLiteral("RegionID");
        return s;
    }
};

TEST_F(NavigationTest, MovesThroughKeysWithGapsAndStopsAtTheEnds) {
    exec(QStringLiteral("DELETE FROM gen_RegionInfo"));
    NavigationState s = regions();
    NavigateRecords(s, Move::Newest);
    EXPECT_TRUE(s.recordSet.isEmpty());
    EXPECT_EQ(s.currentKey, 0);
    EXPECT_EQ(s.recordCount, 0);

    for (int id : {2, 5, 9})
        exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES (?, ?)"),
             {id, QStringLiteral("R%1").arg(id)});
    NavigateRecords(s, Move::Newest);
    EXPECT_EQ(s.currentKey, 9);
    EXPECT_EQ(s.position, 3);
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.lowestKey, 2);
    NavigateRecords(s, Move::Next);
    EXPECT_EQ(messages().lastText(), QStringLiteral("You are at the Last Record..."));
    EXPECT_EQ(s.currentKey, 9);
    NavigateRecords(s, Move::Previous);
    EXPECT_EQ(s.currentKey, 5);
    EXPECT_EQ(s.position, 2);
    NavigateRecords(s, Move::First);
    EXPECT_EQ(s.currentKey, 2);
    NavigateRecords(s, Move::Previous);
    EXPECT_EQ(messages().lastText(), QStringLiteral("You are at the First Record..."));
    NavigateRecords(s, Move::Next);
    EXPECT_EQ(s.currentKey, 5);
    EXPECT_EQ(s.recordSet.text("RegionTitle"), QStringLiteral("R5"));
    NavigateToKey(s, 9);
    EXPECT_EQ(s.position, 3);

    // Another workstation deletes the last record: Last shows the nearest one and says so.
    exec(QStringLiteral("DELETE FROM gen_RegionInfo WHERE RegionID = 9"));
    messages().clear();
    NavigateRecords(s, Move::Last);
    EXPECT_EQ(messages().lastText(), QStringLiteral("The Record No Longer Exists."));
    EXPECT_EQ(s.currentKey, 5);
    EXPECT_EQ(s.position, 2);
    EXPECT_EQ(s.recordCount, 2);
}

TEST_F(NavigationTest, ARestrictedBaseStatementMovesOnlyAmongItsRows) {
    exec(QStringLiteral("DELETE FROM gen_RegionInfo"));
    for (int id = 1; id <= 6; ++id)
        exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle, Discontinue) VALUES (?, ?, ?)"),
             {id, QStringLiteral("R%1").arg(id), id % 2});
    NavigationState s = regions();
    s.base.add(QStringLiteral(" WHERE Discontinue = ?"), {0});
    NavigateRecords(s, Move::Newest);
    EXPECT_EQ(s.currentKey, 6);
    EXPECT_EQ(s.recordCount, 3);
    NavigateRecords(s, Move::Previous);
    EXPECT_EQ(s.currentKey, 4);
    NavigateRecords(s, Move::First);
    EXPECT_EQ(s.currentKey, 2);
    EXPECT_EQ(s.position, 1);
}

TEST_F(SharedProcedures, DeleteGuardListsEveryReferringTableThatHasRows) {
    exec(QStringLiteral("DELETE FROM TableRelationships"));
    const auto rule = [&](const char* child, const char* column, const char* message) {
        exec(QStringLiteral("INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
                            "ForeignKey, ErrorMessage) VALUES ('gen_RegionInfo', 'RegionID', ?, ?, ?)"),
             {QString::fromLatin1(child), QString::fromLatin1(column), QString::fromLatin1(message)});
    };
    exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES (77, 'North')"));
    EXPECT_FALSE(CheckReferences(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"), 77));
    EXPECT_TRUE(messages().messages().isEmpty());

    rule("gen_SectorInfo", "AreaID", "Used in Sectors");
    rule("gen_AreaInfo", "RegionID", "Used in Areas");
    exec(QStringLiteral("INSERT INTO gen_AreaInfo (AreaID, AreaTitle, RegionID) VALUES (70, 'Town', 77)"));
    EXPECT_FALSE(CheckReferences(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"), 78));
    EXPECT_TRUE(CheckReferences(QStringLiteral("GEN_REGIONINFO"), QStringLiteral("regionid"), 77));
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), QStringLiteral("\r\nUsed in Areas"));
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);

    // A rule naming something that is not a table is an error, never a silent pass.
    rule("gen_AreaInfo; DELETE FROM Accounts", "RegionID", "bad");
    EXPECT_THROW(CheckReferences(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"), 77),
                 db::DbError);
}

} // namespace
