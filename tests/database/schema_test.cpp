// The delivered database: it loads from scratch on the engine under test, every table and view
// column that the code base names exists, and every view can be selected from.
#include "TestDatabase.h"

#include "platform/db/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include <map>

namespace {

// Table or view -> the columns the system names, read from tests/database/expected/*.txt.
std::map<QString, QStringList> expectedNames() {
    // Keys keep the spelling the files use, so a table named in two files gathers all its columns
    // in one list, while a different case would make a second entry. An entry comes into being
    // only when a column is appended, so no list in the map is empty.
    std::map<QString, QStringList> out;
    QDir dir(QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/database/expected"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const auto lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            // Trimmed before the tests below, so an indented # still marks a comment and a line of
            // spaces counts as blank.
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const int dot = line.indexOf(QLatin1Char('.'));
            // The first dot splits the line: "Orders.QTY" has it at 6, giving the key "Orders" and
            // the column "QTY". A line without a dot (-1) or starting with one (0) names no table
            // and is dropped.
            if (dot > 0)
                out[line.left(dot)] << line.mid(dot + 1);
        }
    }
    return out;
}

// Adds nothing to the shared fixture but a suite name; conn() and owner() come from the base.
class DeliveredDatabase : public testsupport::DatabaseTest {};

TEST_F(DeliveredDatabase, EveryNamedTableAndColumnExists) {
    const auto names = expectedNames();
    // A wrong source directory gives an empty listing, not an error, and the loop over nothing
    // would then pass. The test stops here instead.
    ASSERT_FALSE(names.empty());
    int checked = 0;
    for (const auto& [table, columns] : names) {
        QStringList missing;
        for (const QString& column : columns) {
            // One statement per column, so a failure points at a single name and the catch lets
            // the rest be tried. WHERE 1 = 0 fetches no row, yet the engine must still resolve
            // both names.
            try {
                // Asked of the schema's owner: some tables are his alone to read.
                owner().query(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
                ++checked;
            } catch (const db::DbError&) {
                // A missing table fails once for each of its columns, so the message then lists
                // them all.
                missing << column;
            }
        }
        // An expectation per table, not an assertion, so one run reports every table that lacks
        // something.
        EXPECT_TRUE(missing.isEmpty())
            << table.toStdString() << " lacks " << missing.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DeliveredDatabase, EveryViewCanBeSelectedFrom) {
    // Each engine keeps its list of views elsewhere; the alias makes both statements return a
    // column called name, which the loop reads. The schema condition keeps the engine's own
    // catalogue views out.
    const QString sql =
        conn().engine() == db::Engine::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")
            : QStringLiteral("SELECT table_name AS name FROM information_schema.views "
                             "WHERE table_schema = current_schema()");
    auto views = conn().query(sql);
    // A database loaded without its views would give the loop nothing to try, and the test would
    // pass unnoticed.
    EXPECT_GT(views.recordCount(), 0);
    for (views.moveFirst(); !views.eof(); views.moveNext()) {
        const QString view = views.text(QStringLiteral("name"));
        // The view's name is spliced in because an identifier can't be a bound parameter. SELECT *
        // makes the engine resolve everything the view is built on, and LIMIT 1 keeps the result
        // small.
        EXPECT_NO_THROW(conn().query(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(view)))
            << view.toStdString();
    }
}

// The declared type of a column, in lower case, as the engine reports it.
QString columnType(db::Connection& c, const QString& table, const QString& column) {
    if (c.engine() == db::Engine::SQLite)
        return c
            .scalar(QStringLiteral(
                        "SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                    {table, column})
            .toString()
            .toLower();
    // Bound values are compared as plain text and not folded like identifiers in a statement, so
    // both names are lowered by hand to match the catalogue.
    return c
        .scalar(
            QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = "
                           "current_schema() AND table_name = ? AND column_name = ?"),
            {table.toLower(), column.toLower()}) // as the engine folds a name, whatever its locale
        .toString()
        .toLower();
}

// Every delete-guard rule names a real table and key and a real referring table and column,
// the referring column holds whole numbers (the guard compares it with the numeric key), and
// the guard's count statement runs.
TEST_F(DeliveredDatabase, EveryDeleteGuardRuleNamesExistingTablesAndColumns) {
    auto rules = conn().query(QStringLiteral("SELECT TableName, PrimaryKey, ForeignTableName, "
                                             "ForeignKey, ErrorMessage FROM TableRelationships"));
    ASSERT_GT(rules.recordCount(), 0);
    for (rules.moveFirst(); !rules.eof(); rules.moveNext()) {
        const QString table = rules.text(QStringLiteral("TableName"));
        const QString key = rules.text(QStringLiteral("PrimaryKey"));
        const QString foreignTable = rules.text(QStringLiteral("ForeignTableName"));
        const QString foreignKey = rules.text(QStringLiteral("ForeignKey"));
        // Built before the checks so each failure below can name its rule, in the form TABLE.KEY
        // <- ForeignTable.ForeignKey.
        const std::string rule = (table + QLatin1Char('.') + key + QStringLiteral(" <- ") +
                                  foreignTable + QLatin1Char('.') + foreignKey)
                                     .toStdString();
        // Passes only if the name is stored in capitals already: "Accounts" would differ from
        // "ACCOUNTS". The referring table and column are not held to this.
        EXPECT_EQ(table, table.toUpper()) << rule;
        EXPECT_EQ(key, key.toUpper()) << rule;
        // Trimmed first, so a message of spaces alone fails as an empty one does.
        EXPECT_FALSE(rules.text(QStringLiteral("ErrorMessage")).trimmed().isEmpty()) << rule;
        EXPECT_NO_THROW(
            conn().query(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(key, table)))
            << rule;
        // A substring, since the engines word their types differently: integer, bigint and
        // smallint all match, while text or numeric does not.
        EXPECT_THAT(columnType(conn(), foreignTable, foreignKey).toStdString(),
                    ::testing::HasSubstr("int"))
            << rule;
        // Only that the statement runs matters here. The count is ignored, so key 1 need not exist
        // or be referred to.
        EXPECT_NO_THROW(
            conn().scalar(QStringLiteral("SELECT COUNT(*) AS Counter FROM %1 WHERE %2 = ?")
                              .arg(foreignTable, foreignKey),
                          {1}))
            << rule;
    }
    // One rule per referring column: a repeated rule would show its message twice.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM (SELECT TableName, PrimaryKey, ForeignTableName, ForeignKey "
                "FROM TableRelationships GROUP BY TableName, PrimaryKey, ForeignTableName, "
                "ForeignKey "
                "HAVING COUNT(*) > 1) d"))
            .toInt(),
        0);
}

// The walk-in cash party comes with its own ledger account, kept through the party.
TEST_F(DeliveredDatabase, CashPartyHasItsDeliveredAccount) {
    auto party = conn().query(
        QStringLiteral("SELECT PartyCode, AccountNo FROM gen_PartiesInfo WHERE PartyTitle = ?"),
        {QStringLiteral("NET CASH SALE")});
    // Exactly one: a missing party would leave nothing to read below, and a second with the same
    // title would make the lookup ambiguous.
    ASSERT_EQ(party.recordCount(), 1);
    EXPECT_EQ(party.integer(QStringLiteral("PartyCode")), 120001);
    EXPECT_EQ(party.integer(QStringLiteral("AccountNo")), 120001);

    // Accounts is joined to itself, a being the party's account and p its parent. With both
    // numbers bound, an account hanging under any parent but 120000 returns no row, so the count
    // below proves the link as well.
    auto account = conn().query(
        QStringLiteral("SELECT a.AccountTitle, a.AccountNature, a.AccountLevel, a.ReadOnly, "
                       "a.ThroughSystemOnly, a.Discontinue, "
                       "a.Remarks, a.AccountType, p.AccountType AS ParentType FROM Accounts a "
                       "INNER JOIN Accounts p ON p.AccountNo = a.ParentAccount WHERE a.AccountNo = "
                       "? AND p.AccountNo = ?"),
        {120001, 120000});
    ASSERT_EQ(account.recordCount(), 1);
    EXPECT_EQ(account.text(QStringLiteral("AccountTitle")), QStringLiteral("NET CASH SALE"));
    EXPECT_EQ(account.text(QStringLiteral("AccountNature")), QStringLiteral("Detail"));
    EXPECT_EQ(account.integer(QStringLiteral("AccountLevel")), 3);
    EXPECT_EQ(account.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(account.integer(QStringLiteral("ThroughSystemOnly")), 1);
    EXPECT_EQ(account.integer(QStringLiteral("Discontinue")), 0);
    EXPECT_EQ(account.text(QStringLiteral("Remarks")),
              QStringLiteral("Auto Generate Party Account"));
    // Compared with the parent's own type instead of a fixed word, so the check is that the two
    // agree, whatever the type is.
    EXPECT_EQ(account.text(QStringLiteral("AccountType")),
              account.text(QStringLiteral("ParentType")));
}

// A voucher line written without a patient belongs to patient 1, "no patient".
TEST_F(DeliveredDatabase, VoucherLineWithoutPatientReadsNoPatient) {
    // PatientID is left out of the insert, so the 1 read back is filled in by the database and not
    // by this test.
    conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                  "DrOrCr) VALUES (?, ?, ?, ?)"),
                   {7, 110001, 250.0, QStringLiteral("Dr")});
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT PatientID FROM VoucherDetails WHERE VoucherID = ?"), {7})
            .toInt(),
        1);
}

// Order lines reach the order view as they stand in Orders, and the lab booking finds an
// order by its number with its doctor.
TEST_F(DeliveredDatabase, OrderLinesReachTheOrderView) {
    const QString insert = QStringLiteral(
        "INSERT INTO Orders (OrderNo, PatientID, DoctorID, ItemID, QTY, EntryDateTime, Remarks) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 30));
    conn().execute(insert,
                   {QStringLiteral("LT-12"), 5, 9, 40, 1.0, when, QStringLiteral("fasting")});
    conn().execute(insert,
                   {QStringLiteral("LT-12"), 5, 9, 41, 2.0, when, QStringLiteral("fasting")});
    // Same patient and doctor as the LT-12 lines, so only the number's prefix keeps this line out
    // of the sum below. The empty QVariant stores a null remark.
    conn().execute(insert, {QStringLiteral("HS-3"), 5, 9, 7, 4.0, when, QVariant()});

    // 1.0 + 2.0 = 3.0. Letting the HS-3 line in would give 7.0, and a view that returned each line
    // twice would give 6.0.
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT SUM(QTY) FROM vw_Order WHERE OrderNo LIKE ? AND PatientID = ?"),
                    {QStringLiteral("LT%"), 5})
            .toDouble(),
        3.0);
    auto order = conn().query(
        QStringLiteral("SELECT PatientID, DoctorID, Remarks FROM Orders WHERE OrderNo = ?"),
        {QStringLiteral("LT-12")});
    // Both lines carry the same doctor and remark, so the checks below hold whichever of them the
    // engine returns first.
    ASSERT_EQ(order.recordCount(), 2);
    EXPECT_EQ(order.integer(QStringLiteral("DoctorID")), 9);
    EXPECT_EQ(order.text(QStringLiteral("Remarks")), QStringLiteral("fasting"));
}

// Every document number series holds a number once: a second document with the number in the
// same series is refused, one in another series or session is stored.
TEST_F(DeliveredDatabase, EachNumberSeriesHoldsANumberOnce) {
    struct Case {
        const char* table;
        const char* columns; // the number, the session and the series' columns
        QVariantList first;
        QVariantList second;
        bool refused;
    };
    // The pairs show what makes a series. Sales types match whatever their case; REC and EXP share
    // one series, Dr and Cr another; OPD 1 and 2 count together, apart from 0. For attendance the
    // number alone decides, so another employee doesn't free it.
    const Case cases[] = {
        {"data_SalesInfo", "SalesVNo, SessionID, Type", {4, 1, "SALES"}, {4, 1, "sales"}, true},
        {"data_SalesInfo", "SalesVNo, SessionID, Type", {4, 1, "SALES"}, {4, 1, "PURCHASE"}, false},
        {"data_SalesInfo", "SalesVNo, SessionID, Type", {4, 1, "SALES"}, {4, 2, "SALES"}, false},
        {"data_ReceiptsInfo", "ReceiptVNo, SessionID, Type", {4, 1, "REC"}, {4, 1, "EXP"}, true},
        {"data_ReceiptsInfo", "ReceiptVNo, SessionID, Type", {4, 1, "Dr"}, {4, 1, "Cr"}, true},
        {"data_ReceiptsInfo", "ReceiptVNo, SessionID, Type", {4, 1, "REC"}, {4, 1, "Dr"}, false},
        {"data_PatientAdmitInfo",
         "AdmitVNo, SessionID, Type",
         {4, 1, "ADMIT"},
         {4, 1, "ADMIT"},
         true},
        {"data_PatientAdmitInfo",
         "AdmitVNo, SessionID, Type",
         {4, 1, "ADMIT"},
         {4, 1, "DISCHARGE"},
         false},
        {"data_Panelinfo", "PanelVNo, SessionID, OPD", {4, 1, 1}, {4, 1, 2}, true},
        {"data_Panelinfo", "PanelVNo, SessionID, OPD", {4, 1, 0}, {4, 1, 1}, false},
        {"data_PatientTestsInfo", "PatientTestVNo, SessionID", {4, 1}, {4, 1}, true},
        {"data_PatientTreatmentInfo",
         "TreatmentVNo, SessionID, Type",
         {4, 1, "TREATMENT"},
         {4, 1, "TREATMENT"},
         true},
        {"data_PatientFollowupInfo", "FollowupVNo, SessionID", {4, 1}, {4, 1}, true},
        {"data_PatientBirthInfo", "BirthVNo, SessionID", {4, 1}, {4, 1}, true},
        {"data_PatientDeathInfo", "DeathVNo, SessionID", {4, 1}, {4, 2}, false},
        {"data_PatientDeathInfo", "DeathVNo, SessionID", {4, 1}, {4, 1}, true},
        {"data_AttendanceInfo", "AttendanceRefNo, EmployeeID", {4, 1}, {4, 2}, true},
    };
    for (const Case& c : cases) {
        // The last value of the second row tells apart cases on one table, as in "data_SalesInfo
        // PURCHASE". It needs a row that isn't empty.
        SCOPED_TRACE(std::string(c.table) + " " + c.second.last().toString().toStdString());
        // The question marks are counted from the first row, three values giving "?, ?, ?". The
        // second row goes through the same statement, so it must have as many values in the same
        // order.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(c.table), QLatin1String(c.columns),
                     QStringList(c.first.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        // Cases on one table reuse number 4 in session 1, so rows left by the case before would
        // refuse the first insert.
        conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        // Outside the try block, so an error here can't pass for the expected refusal.
        conn().execute(insert, c.first);
        if (!c.refused) {
            EXPECT_NO_THROW(conn().execute(insert, c.second));
            continue;
        }
        try {
            conn().execute(insert, c.second);
            ADD_FAILURE() << "stored twice";
        } catch (const db::DbError& e) {
            // Other database errors arrive as DbError too, so a refusal for any reason but the
            // duplicate number fails the case.
            EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
        }
    }
}

} // namespace
