// Who wrote a row is the server's word: a session of the workstations' role that has not logged
// on writes nothing; a logged-on clerk writes only the tables of windows his rights let him
// write, and every row he writes says so, whatever his statement claims; the list of which
// windows write which table covers every table the role writes.
#include "Eventually.h"
#include "TestDatabase.h"
#include "WorkstationRoleFixture.h"

#include "platform/db/RecordSet.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QSet>
#include <QSysInfo>
#include <QTest>

#include <chrono>

namespace {

using testsupport::WorkstationRole;

constexpr qint64 kClerk = 2;

class WritesGate : public WorkstationRole {
protected:
    void SetUp() override {
        WorkstationRole::SetUp();
        if (!testsupport::usingPostgres())
            GTEST_SKIP() << "the workstations' role is PostgreSQL's";
        prepareWithClerk();
        ws_ = openThroughEntry();
        ASSERT_TRUE(ws_);
        su_.execute(QStringLiteral(
            "INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
            "CurrentSession) VALUES (1, 'This year', '2026-01-01', '2026-12-31', 1)"));
        su_.execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES "
                                   "(7, 'North')"));
    }
    void TearDown() override {
        ws_.reset();
        WorkstationRole::TearDown();
    }
    // The clerk's rights letter for `menuKey` set to `letter`, as Users Management would.
    void giveClerk(const QString& menuKey, QChar letter) {
        QString letters = login::readRightsLetters(su_, kClerk);
        for (const login::RightsObject& o : login::readRightsObjects(su_))
            if (o.MenuName == menuKey)
                letters[o.ObjectId - 1] = letter;
        login::writeRightsLetters(su_, kClerk, letters);
    }
    void logOnAsClerk() {
        ASSERT_EQ(
            login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw")).userCode,
            kClerk);
    }
    // The server's refusal of `sql` run on the workstation, empty when it ran.
    QString refusal(const QString& sql, const QVariantList& params = {}) {
        try {
            ws_->execute(sql, params);
        } catch (const db::DbError& e) {
            return e.message().section(QLatin1Char('\n'), 0, 0);
        }
        return {};
    }
    int count(const QString& sql) { return su_.scalar(sql, {}, 0).toInt(); }
    std::unique_ptr<db::Connection> ws_;
};

const QString kNotLoggedOn = QStringLiteral("ERROR:  Nothing Can Be Saved: This Workstation Has "
                                            "Not Logged On To The Server. Please Log On Again.");

// Every INSERT, UPDATE and DELETE of a session that logged nobody on is refused, on a money table,
// a master and a log table alike, and leaves the rows as they were.
TEST_F(WritesGate, ASessionThatHasNotLoggedOnWritesNothing) {
    su_.execute(QStringLiteral("INSERT INTO data_ReceiptsInfoLog (LogID, LogAction, ReceiptID) "
                               "VALUES (1, 0, 5)"));
    const struct {
        const char* sql;
        const char* counted;
        int rows;
    } cases[] = {
        {"INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES ('CP-000777', 1, "
         "'2026-03-01')",
         "SELECT COUNT(*) FROM Voucher", 0},
        {"INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (1, 110001, "
         "5000, 'Cr')",
         "SELECT COUNT(*) FROM VoucherDetails", 0},
        {"UPDATE gen_RegionInfo SET RegionTitle = 'South' WHERE RegionID = 7",
         "SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = 'North'", 1},
        {"DELETE FROM gen_RegionInfo", "SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionID = 7", 1},
        {"INSERT INTO data_ReceiptsInfoLog (LogAction, LogUserID, LogHostName, ReceiptID) VALUES "
         "(0, 1, 'ADMIN-PC', 5)",
         "SELECT COUNT(*) FROM data_ReceiptsInfoLog", 1},
        {"UPDATE data_ReceiptsInfoLog SET LogAction = 2",
         "SELECT COUNT(*) FROM "
         "data_ReceiptsInfoLog WHERE LogAction = 0",
         1},
        {"DELETE FROM data_ReceiptsInfoLog", "SELECT COUNT(*) FROM data_ReceiptsInfoLog", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(refusal(QLatin1String(c.sql)), kNotLoggedOn);
        EXPECT_EQ(count(QLatin1String(c.counted)), c.rows);
    }
    // Nor does a log-on that ended: after log-off the session writes nothing again.
    giveClerk(QStringLiteral("mnuGeneralRegion"), QLatin1Char('Q'));
    logOnAsClerk();
    EXPECT_EQ(refusal(QStringLiteral("UPDATE gen_RegionInfo SET Remarks = 'x' WHERE RegionID = 7")),
              QString());
    login::logOff(*ws_);
    EXPECT_EQ(refusal(QStringLiteral("UPDATE gen_RegionInfo SET Remarks = 'y' WHERE RegionID = 7")),
              kNotLoggedOn);
}

// A clerk's rows say that he wrote them, from the workstation his log-on came from, whatever the
// statement sends for the administrator and his machine; who entered a row never changes, and
// who changed it last is the one whose statement wrote those columns.
TEST_F(WritesGate, ALoggedOnClerksRowsAreStampedWithHisCodeAndHostWhateverTheStatementSays) {
    giveClerk(QStringLiteral("mnuRecBookVoucher"), QLatin1Char('Q'));
    giveClerk(QStringLiteral("mnuInvSales"), QLatin1Char('Q'));
    logOnAsClerk();
    const QString host = QSysInfo::machineHostName().left(60);
    // Whatever the session calls itself later, its rows keep its log-on's name.
    ws_->execute(QStringLiteral("SET application_name = 'ADMIN-PC'"));
    const auto stamp = [&](const QString& sql) {
        return su_.query(sql).text(QStringLiteral("Stamp"));
    };
    const QString mine = QStringLiteral("%1|%2").arg(kClerk).arg(host);
    EXPECT_EQ(refusal(QStringLiteral(
                  "INSERT INTO data_ReceiptsInfo (ReceiptID, ReceiptVNo, SessionID, Type, Amount, "
                  "LoginID, HostName, ModifyID, ModifyHostName) VALUES (40, 7, 1, 'REC', 500, 1, "
                  "'ADMIN-PC', 1, 'ADMIN-PC')")),
              QString());
    EXPECT_EQ(stamp(QStringLiteral("SELECT LoginID || '|' || HostName || '/' || ModifyID || '|' "
                                   "|| ModifyHostName AS Stamp FROM data_ReceiptsInfo")),
              mine + QLatin1Char('/') + mine);
    EXPECT_EQ(refusal(QStringLiteral(
                  "INSERT INTO data_ReceiptsInfoLog (LogAction, LogUserID, LogHostName, ReceiptID, "
                  "LoginID, HostName) VALUES (0, 1, 'ADMIN-PC', 40, 1, 'ADMIN-PC')")),
              QString());
    // The log row's own writer is stamped; its copy of the document stays as the copy.
    EXPECT_EQ(stamp(QStringLiteral("SELECT LogUserID || '|' || LogHostName || '/' || LoginID || "
                                   "'|' || HostName AS Stamp FROM data_ReceiptsInfoLog")),
              mine + QStringLiteral("/1|ADMIN-PC"));
    EXPECT_EQ(refusal(QStringLiteral(
                  "INSERT INTO data_SalesInfo (SalesID, SalesVNo, SessionID, Type, EntryLoginID, "
                  "HostName) VALUES (3, 1, 1, 'SALES', 1, 'ADMIN-PC')")),
              QString());
    EXPECT_EQ(stamp(QStringLiteral("SELECT EntryLoginID || '|' || HostName AS Stamp FROM "
                                   "data_SalesInfo")),
              mine);

    // The administrator enters a receipt; the clerk's update can neither take his entry over nor
    // pass the clerk's change off as his.
    su_.execute(QStringLiteral(
        "INSERT INTO data_ReceiptsInfo (ReceiptID, ReceiptVNo, SessionID, Type, Amount, LoginID, "
        "HostName, ModifyID, ModifyHostName) VALUES (41, 8, 1, 'REC', 900, 1, 'ADMIN-PC', 1, "
        "'ADMIN-PC')"));
    EXPECT_EQ(refusal(QStringLiteral("UPDATE data_ReceiptsInfo SET LoginID = ?, HostName = ? "
                                     "WHERE ReceiptID = 40"),
                      {1, QStringLiteral("ADMIN-PC")}),
              QString());
    EXPECT_EQ(refusal(QStringLiteral(
                          "UPDATE data_ReceiptsInfo SET Amount = 1, ModifyID = 1, ModifyHostName = "
                          "'ADMIN-PC', LoginID = ?, HostName = 'CLERK-PC' WHERE ReceiptID = 41"),
                      {kClerk}),
              QString());
    EXPECT_EQ(stamp(QStringLiteral("SELECT string_agg(LoginID || '|' || HostName || '/' || "
                                   "ModifyID || '|' || ModifyHostName, ' ' ORDER BY ReceiptID) AS "
                                   "Stamp FROM data_ReceiptsInfo")),
              mine + QLatin1Char('/') + mine + QStringLiteral(" 1|ADMIN-PC/") + mine);
}

// A write needs a right on a window that writes the table: ADD NEW or EDIT for an INSERT, EDIT or
// DELETE for a DELETE, any of them for an UPDATE; a window that asks no such right, the right to
// open it. A change of his rights counts at once, on the session he is logged on with.
TEST_F(WritesGate, AWriteNeedsTheRightOfAWindowThatWritesTheTable) {
    logOnAsClerk();
    const QString insert = QStringLiteral(
        "INSERT INTO Voucher (VoucherID, VoucherNo, SessionID, VoucherDate) VALUES (?, ?, 1, "
        "'2026-03-01')");
    const QString update = QStringLiteral("UPDATE Voucher SET Remarks = 'x'");
    const QString remove = QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?");
    const QString noRight = QStringLiteral("ERROR:  You Have No Rights To %1 voucher: None Of The "
                                           "Windows That Write It Lets You.");
    // Rights on Users Management alone: no voucher window.
    EXPECT_EQ(refusal(insert, {1, QStringLiteral("CP-000777")}), noRight.arg("Add To"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);

    const struct {
        const char* window;
        QChar letter; // B: ADD NEW; C: EDIT; D: DELETE; A: allowed alone
        bool inserts, updates, deletes;
    } cases[] = {
        {"mnuAccCPV", QLatin1Char('B'), true, true, false},
        {"mnuAccCPV", QLatin1Char('C'), true, true, true},
        {"mnuAccCPV", QLatin1Char('D'), false, true, true},
        {"mnuAccCPV", QLatin1Char('A'), false, false, false},
        {"mnuRecBookVoucher", QLatin1Char('B'), true, true, false},
        {"mnuGeneralRegion", QLatin1Char('Q'), false, false, false},
    };
    int key = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.letter.toLatin1());
        giveClerk(QStringLiteral("mnuAccCPV"), QLatin1Char('N'));
        giveClerk(QStringLiteral("mnuRecBookVoucher"), QLatin1Char('N'));
        giveClerk(QStringLiteral("mnuGeneralRegion"), QLatin1Char('N'));
        ++key;
        su_.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherNo, SessionID) VALUES "
                                   "(?, ?, 1)"),
                    {key, QStringLiteral("JV-%1").arg(key)});
        giveClerk(QLatin1String(c.window), c.letter);
        EXPECT_EQ(refusal(insert, {++key, QStringLiteral("CP-%1").arg(key)}),
                  c.inserts ? QString() : noRight.arg("Add To"));
        EXPECT_EQ(refusal(update), c.updates ? QString() : noRight.arg("Change"));
        EXPECT_EQ(refusal(remove, {key - 1}), c.deletes ? QString() : noRight.arg("Delete From"));
    }
    // The session closing asks only for the right to open it.
    const QString session = QStringLiteral(
        "INSERT INTO SessionInfo (SessionID, SessionTitle, CurrentSession) VALUES (?, 'Next', 0)");
    giveClerk(QStringLiteral("mnuUtil_Session"), QLatin1Char('N'));
    EXPECT_EQ(refusal(session, {2}), QStringLiteral("ERROR:  You Have No Rights To Add To "
                                                    "sessioninfo: None Of The Windows That Write "
                                                    "It Lets You."));
    giveClerk(QStringLiteral("mnuUtil_Session"), QLatin1Char('A'));
    EXPECT_EQ(refusal(session, {2}), QString());
}

// A logged-on workstation tells the server that its program still runs, whenever its connection
// is idle (every minute; here every 50 ms), never in the middle of a transaction: its log-on's
// end is counted from the last time.
TEST_F(WritesGate, ALoggedOnProgramGivesASignOfLifeWhileItsConnectionIsIdle) {
    logOnAsClerk();
    ws_->keepSession({}, db::Statement(QStringLiteral("SELECT sec_LogOff()")),
                     db::Statement(QStringLiteral("SELECT sec_StillHere()")),
                     std::chrono::milliseconds(50));
    const auto secondsSinceSeen = [&] {
        return su_
            .scalar(QStringLiteral("SELECT EXTRACT(EPOCH FROM clock_timestamp() - SeenAt) FROM "
                                   "sec_Sessions WHERE EmployeeCode = 2"))
            .toDouble();
    };
    const QString longAgo =
        QStringLiteral("UPDATE sec_Sessions SET SeenAt = clock_timestamp() - INTERVAL '4 minutes'");
    {
        db::Transaction tx(*ws_);
        ws_->scalar(QStringLiteral("SELECT 1"));
        su_.execute(longAgo);
        QTest::qWait(300);
        EXPECT_GT(secondsSinceSeen(), 200);
    }
    EXPECT_EVENTUALLY(secondsSinceSeen() < 60);
}

// The list of which windows write which table is one list, and it covers the role: every table
// the workstations' role may write has its gate and its line there, every line names such a
// table, and every window it names is an item of the program's menu. (The windows' own tests,
// each logged on with its window's rights alone, find a table its save writes that the list does
// not give it.)
class WritesGateList : public testsupport::DatabaseTest {};

TEST_F(WritesGateList, EveryTableTheRoleWritesHasItsGateAndItsWindows) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "the workstations' role is PostgreSQL's";
    // The catalogue, read as the owner.
    db::Connection& c = owner();
    QSet<QString> writable;
    db::RecordSet tables =
        c.query(QStringLiteral("SELECT c.relname AS Name FROM pg_class c WHERE c.relkind = 'r' AND "
                               "c.relnamespace = CAST(current_schema() AS regnamespace) AND "
                               "(has_any_column_privilege(?, c.oid, 'INSERT') OR "
                               "has_any_column_privilege(?, c.oid, 'UPDATE') OR "
                               "has_table_privilege(?, c.oid, 'DELETE'))"),
                {testsupport::workstationsRole(), testsupport::workstationsRole(),
                 testsupport::workstationsRole()});
    for (tables.moveFirst(); !tables.eof(); tables.moveNext())
        writable << tables.text(QStringLiteral("Name"));
    EXPECT_GE(writable.size(), 70);
    QSet<QString> gated;
    db::RecordSet gates = c.query(QStringLiteral(
        "SELECT CAST(t.tgrelid AS regclass)::text AS Name FROM pg_trigger t WHERE t.tgfoid = "
        "CAST('sec_gate' AS regproc) AND (t.tgtype & 1) = 0 AND (t.tgtype & 2) = 2 AND "
        "(t.tgtype & 28) = 28"));
    for (gates.moveFirst(); !gates.eof(); gates.moveNext())
        gated << gates.text(QStringLiteral("Name"));
    QSet<QString> listed;
    QSet<QString> menuKeys{QStringLiteral("*")};
    for (const menu::MenuItem& item : menu::mainMenuItems())
        menuKeys << item.key;
    db::RecordSet list = c.query(QStringLiteral(
        "SELECT TableName, array_to_string(MenuKeys || DoorKeys, ' ') AS Windows FROM "
        "sec_TableWindows()"));
    for (list.moveFirst(); !list.eof(); list.moveNext()) {
        const QString table = list.text(QStringLiteral("TableName"));
        EXPECT_FALSE(listed.contains(table)) << table.toStdString() << " is listed twice";
        listed << table;
        for (const QString& key :
             list.text(QStringLiteral("Windows")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(menuKeys.contains(key))
                << table.toStdString() << ": " << key.toStdString() << " is no menu item";
    }
    for (const QString& table : writable) {
        EXPECT_TRUE(gated.contains(table)) << table.toStdString() << " has no gate";
        EXPECT_TRUE(listed.contains(table)) << table.toStdString() << " is not in the list";
    }
    for (const QString& table : listed)
        EXPECT_TRUE(writable.contains(table))
            << table.toStdString() << " is listed but the role does not write it";
}

} // namespace
