// The frame's shared procedures: look-ups, record navigation and the delete guard, over the
// delivered database on both engines.
#include "TestDatabase.h"

#include "frame/DeleteGuard.h"
#include "frame/Navigation.h"
#include "frame/SharedLookups.h"

namespace {

// Checks free functions that answer from the database: look-ups by code or key, the search for a
// WHERE clause, moves from record to record, and the check for rows that refer to a record. Tests
// insert rows with fixed keys through exec() and compare the answers with them. Navigation works
// on a NavigationState that the caller keeps and passes to each move, so the moves of one test
// build on each other and their order matters. Messages to the user are collected by messages()
// and also add up until cleared.
class SharedProcedures : public testsupport::DatabaseTest {
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
};

TEST_F(SharedProcedures, LookUpsAnswerTheirValueOrTheNothingFoundDefault) {
    exec(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AccountNo) "
                        "VALUES (50, 210007, 'Dr. O''Hara', 210007)"));
    exec(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyTitle) VALUES (51, 'No code')"));
    EXPECT_EQ(GetPartyIDByCode(QStringLiteral("210007")), 50);
    EXPECT_EQ(GetPartyIDByCode(QStringLiteral("999999")), 0);
    EXPECT_EQ(GetPartyIDByCode(QStringLiteral("21' OR 1=1 --")), 0); // not a number: no query
    EXPECT_EQ(GetPartyCodeByID(50), QStringLiteral("210007"));
    // Party 51 was stored without a code, and a NULL code comes back as an empty text.
    EXPECT_EQ(GetPartyCodeByID(51), QString());
    EXPECT_EQ(GetPartyIDByAccountNo(210007), 50);

    // The two products have their prices crossed, 12.5 and 13.5 against 13.5 and 12.5, so reading
    // the wrong price column changes the result.
    exec(QStringLiteral(
        "INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, SalePrice, "
        "UnitPrice) VALUES (7, 1007, 'Syrup', 12.5, 13.5)"));
    exec(QStringLiteral(
        "INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, SalePrice, "
        "UnitPrice) VALUES (8, 1008, 'Tablet', 13.5, 12.5)"));
    // The second argument picks the price: 0 the sale price, 1 the unit price. The rate is rounded
    // to a whole number with halves going to the even neighbour, so 12.5 gives 12 and 13.5 gives
    // 14. Rounding halves up would give 13 for the first.
    EXPECT_EQ(GetProductRate(7, 0), 12);
    EXPECT_EQ(GetProductRate(8, 0), 14);
    EXPECT_EQ(GetProductRate(7, 1), 14);
    EXPECT_EQ(GetProductRate(8, 1), 12);
    // A price kind other than those two gives 0, not an error.
    EXPECT_EQ(GetProductRate(7, 5), 0);
    // This look-up returns the sale price unrounded, unlike GetProductRate, which gives 12 for the
    // same product.
    EXPECT_DOUBLE_EQ(GetProductDefaultRate(7), 12.5);
    EXPECT_EQ(GetProductIDByCode(1008), 8);
    EXPECT_EQ(GetProductCodeByID(8), QStringLiteral("1008"));

    exec(QStringLiteral("INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName) "
                        "VALUES (9, 44, 'Nurse')"));
    // Blanks around a typed code are ignored, but a quote inside it makes it no number and the
    // answer 0.
    EXPECT_EQ(GetEmployeeIDByCode(QStringLiteral(" 44 ")), 9);
    EXPECT_EQ(GetEmployeeIDByCode(QStringLiteral("4'4")), 0);
    EXPECT_EQ(GetEmployeeCodeByID(9), QStringLiteral("44"));
    EXPECT_EQ(GetPatientName(1), QStringLiteral("NO PATIENT"));
}

// The company's GID picks the rate: company 20 has GID 2 and gets PRate, 2000, while company 21
// has GID 1 and gets DefaultRate, 1500. A room that does not exist costs 0.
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

TEST(WhereClause, FindsTheFirstWhereOutsideParentheses) {
    QString where = QStringLiteral("untouched");
    EXPECT_FALSE(GetWhereClause(QStringLiteral("SELECT * FROM gen_RegionInfo"), where));
    // When nothing is found the caller's text is left as it was, so the return value must be
    // checked before the text is used.
    EXPECT_EQ(where, QStringLiteral("untouched"));
    EXPECT_TRUE(GetWhereClause(QStringLiteral("SELECT * FROM Voucher Where SessionID = 2 AND "
                                              "VoucherNo LIKE 'CP-%'"),
                               where));
    // The keyword is found in any case and the text is returned as written, with the blank before
    // it, so it can be appended to another statement directly.
    EXPECT_EQ(where, QStringLiteral(" Where SessionID = 2 AND VoucherNo LIKE 'CP-%'"));
    EXPECT_FALSE(GetWhereClause(
        QStringLiteral("SELECT a.*, (SELECT 1 FROM x WHERE y = 1) AS z FROM a"), where));
    EXPECT_TRUE(GetWhereClause(
        QStringLiteral("SELECT (SELECT 1 FROM x WHERE y=1) z FROM a WHERE b=2"), where));
    EXPECT_EQ(where, QStringLiteral(" WHERE b=2"));
    // The keyword counts only after a blank. A line break before WHERE means it is not found.
    EXPECT_FALSE(GetWhereClause(QStringLiteral("SELECT * FROM a\nWHERE b=2"), where));
}

class NavigationTest : public SharedProcedures {
protected:
    // Sets only what describes the record source. The key, position and count are filled in by the
    // first move.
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
    // On an empty table the move is no error: the record set is empty, and key and count are 0.
    NavigateRecords(s, Move::Newest);
    EXPECT_TRUE(s.recordSet.isEmpty());
    EXPECT_EQ(s.currentKey, 0);
    EXPECT_EQ(s.recordCount, 0);

    // The keys have gaps so that key and position cannot be confused: key 9 is at position 3.
    for (int id : {2, 5, 9})
        exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES (?, ?)"),
             {id, QStringLiteral("R%1").arg(id)});
    NavigateRecords(s, Move::Newest);
    EXPECT_EQ(s.currentKey, 9);
    EXPECT_EQ(s.position, 3);
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.lowestKey, 2);
    // A move past the end shows a message and leaves the state on the same record.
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

    // Another workstation deletes the last record: Last shows the last one stored now.
    exec(QStringLiteral("DELETE FROM gen_RegionInfo WHERE RegionID = 9"));
    // The messages from the two ends reached earlier are still stored, and would make the check
    // for no message fail.
    messages().clear();
    NavigateRecords(s, Move::Last);
    EXPECT_TRUE(messages().messages().isEmpty());
    // The state still held key 9 and a count of 3 from before the delete, so the move must have
    // read the table again.
    EXPECT_EQ(s.currentKey, 5);
    EXPECT_EQ(s.position, 2);
    EXPECT_EQ(s.recordCount, 2);
}

TEST_F(NavigationTest, ARestrictedBaseStatementMovesOnlyAmongItsRows) {
    exec(QStringLiteral("DELETE FROM gen_RegionInfo"));
    // Odd keys get Discontinue 1 and even keys 0, which leaves 2, 4 and 6 for the restricted
    // statement.
    for (int id = 1; id <= 6; ++id)
        exec(
            QStringLiteral(
                "INSERT INTO gen_RegionInfo (RegionID, RegionTitle, Discontinue) VALUES (?, ?, ?)"),
            {id, QStringLiteral("R%1").arg(id), id % 2});
    NavigationState s = regions();
    // The restriction must be in the base statement before the first move, since key, position and
    // count all follow from it: 3 records are counted, not 6, and Previous goes from 6 to 4.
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
    // Removes the delivered rules so that only those added below decide the result.
    exec(QStringLiteral("DELETE FROM TableRelationships"));
    // Each rule says that a column of another table holds keys of gen_RegionInfo, and which
    // message to show if it does. The column may have another name than RegionID.
    const auto rule = [&](const char* child, const char* column, const char* message) {
        exec(QStringLiteral(
                 "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
                 "ForeignKey, ErrorMessage) VALUES ('gen_RegionInfo', 'RegionID', ?, ?, ?)"),
             {QString::fromLatin1(child), QString::fromLatin1(column),
              QString::fromLatin1(message)});
    };
    exec(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES (77, 'North')"));
    // False means that nothing refers to the record. With no rules at all there is nothing to find
    // and no message.
    EXPECT_FALSE(CheckReferences(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"), 77));
    EXPECT_TRUE(messages().messages().isEmpty());

    rule("gen_SectorInfo", "AreaID", "Used in Sectors");
    rule("gen_AreaInfo", "RegionID", "Used in Areas");
    exec(QStringLiteral(
        "INSERT INTO gen_AreaInfo (AreaID, AreaTitle, RegionID) VALUES (70, 'Town', 77)"));
    EXPECT_FALSE(CheckReferences(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"), 78));
    // Table and key names match whatever their case. True means the record is in use, here by the
    // area 'Town'.
    EXPECT_TRUE(CheckReferences(QStringLiteral("GEN_REGIONINFO"), QStringLiteral("regionid"), 77));
    ASSERT_EQ(messages().messages().size(), 1);
    // Each message starts on a new line. The sector rule adds none, because no sector row holds
    // 77.
    EXPECT_EQ(messages().lastText(), QStringLiteral("\r\nUsed in Areas"));
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);

    // A rule naming something that is not a table is an error, never a silent pass.
    rule("gen_AreaInfo; DELETE FROM Accounts", "RegionID", "bad");
    // The valid area rule still matches 77, yet the call throws instead of answering from that
    // rule alone.
    EXPECT_THROW(CheckReferences(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"), 77),
                 db::DbError);
}

} // namespace
