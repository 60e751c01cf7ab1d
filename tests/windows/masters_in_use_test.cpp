// A master in use stays: each master window's delete is refused, in words and with nothing
// deleted, while any column of the delivered schema holds the record's key (found in the schema
// files themselves, so that a column added later is held to it too), and goes through once
// nothing does.
#include "ProgramFixture.h"

#include "frame/DataForm.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <set>

namespace {

// Every table of the delivered schema with its columns, read from database/schema.
std::map<QString, QStringList> schemaColumns() {
    // Ordered by table name, so the referrers built from this map come out in the same order on
    // each run, and within a table in the order the schema lists its columns.
    std::map<QString, QStringList> tables;
    const QDir dir(QStringLiteral(MEDIVANE_SOURCE_DIR "/database/schema"));
    // The dot has to cross line ends, since a table's body spans many lines. The lazy capture
    // stops at the first line that begins with a closing parenthesis, so an indented one, or the
    // one in a type such as varchar(50), does not end the table. The statement must be written in
    // capitals with single spaces and an unquoted name to be found.
    const QRegularExpression create(QStringLiteral("CREATE TABLE (\\w+) \\((.*?)\\n\\)"),
                                    QRegularExpression::DotMatchesEverythingOption);
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // One file may hold many tables, so the search goes on through the whole text, not just to
        // the first match.
        for (auto it = create.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A reference into the map: the first sight of a table enters an empty list under its
            // name, and the columns appended below land in the map itself.
            QStringList& columns = tables[m.captured(1)];
            // The first definition read wins. Without this check a table written once for each
            // engine would have its columns listed twice and each of its referrers tried twice.
            if (!columns.isEmpty())
                continue; // the other engine's section of the same table
            // Relies on the schema giving each column a line of its own. The captured body starts
            // with the line end after the opening parenthesis, so its first piece is empty and is
            // dropped below.
            for (const QString& line : m.captured(2).split(QLatin1Char('\n'))) {
                const QString t = line.trimmed();
                // Leaves out blank lines, comments and table-level keys. Another leading word,
                // such as CONSTRAINT, would be taken for a column name, which matters only if it
                // equals a key being searched for.
                if (t.isEmpty() || t.startsWith(QLatin1String("--")) ||
                    t.startsWith(QLatin1String("PRIMARY")) || t.startsWith(QLatin1String("UNIQUE")))
                    continue;
                // The first word of the line is the name: "PartyID int NOT NULL," gives "PartyID".
                // The line is trimmed beforehand, as otherwise the first section would be the
                // empty text before its indentation. Removing the comma covers a name with one
                // directly behind it.
                columns << t.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(','));
            }
        }
    }
    return tables;
}

// Tables that hold no document of their own: totals and queues kept beside the rows, the receipt
// log's copies of deleted receipts, a master's own rows that its delete removes with it (the
// opening rows of an account or a product) and the stock rows that come with document lines.
const std::set<QString> kNoDocuments = {
    QStringLiteral("DailyAccountBalances"), QStringLiteral("MonthlyBalances"),
    QStringLiteral("SessionTotals"),        QStringLiteral("LedgerTotalsQueue"),
    QStringLiteral("LedgerTotalsLeft"),     QStringLiteral("StockDayTotals"),
    QStringLiteral("StockTotalsQueue"),     QStringLiteral("ProductRateTotals"),
    QStringLiteral("ProductRateQueue"),     QStringLiteral("SessionBalances"),
    QStringLiteral("SessionBalancesInc"),   QStringLiteral("StockBalances"),
    QStringLiteral("data_StockInfo"),       QStringLiteral("data_ReceiptsInfoLog"),
    QStringLiteral("sec_RightsGroups")};

// The columns that hold a master's key under another name.
const std::map<QString, QStringList> kOtherNames = {
    {QStringLiteral("PartyID"),
     {QStringLiteral("AdmitBy"), QStringLiteral("DoctorID"), QStringLiteral("CashPartyID")}},
    {QStringLiteral("EmployeeID"), {QStringLiteral("XOpr"), QStringLiteral("Operator")}},
    {QStringLiteral("PatientID"), {QStringLiteral("CustomerName")}},
    {QStringLiteral("BusinessUnitID"),
     {QStringLiteral("BUID"), QStringLiteral("CashBusinessUnitID")}},
    {QStringLiteral("ProductID"),
     {QStringLiteral("ItemID"), QStringLiteral("CProductID"), QStringLiteral("WProductID")}}};

// One place where a master's key can stand. A table with two matching columns gives two of these,
// so that each column has to block the delete by itself.
struct Referrer {
    QString table;
    QString column;
};

// Every column of another table that holds `key` of `master`. The in-door orders' ItemID is a
// charge of theirs, no product.
QList<Referrer> referrersOf(const QString& master, const QString& key) {
    // The schema files are read on the first call only, and the result is shared by the cases of
    // all windows in the same run.
    static const auto tables = schemaColumns();
    // The key's own name comes first, then its other names if it has some. PartyID is searched as
    // PartyID, AdmitBy, DoctorID and CashPartyID, while RoomID has no entry in the map and is
    // searched as itself.
    QStringList names{key};
    if (const auto it = kOtherNames.find(key); it != kOtherNames.end())
        names += it->second;
    QList<Referrer> out;
    for (const auto& [table, columns] : tables) {
        // The master's own table holds the key of every record by nature and is no referrer. The
        // excluded names are compared exactly, so they must be spelled as the schema spells them.
        if (table.compare(master, Qt::CaseInsensitive) == 0 || kNoDocuments.count(table))
            continue;
        // Whole names are compared, without regard to case: UnitId finds a column written UnitID
        // but not UnitCategoryId. The match is by name alone, so a new column with one of these
        // names counts as a reference at once. For ProductID an ItemID column counts too, except
        // the one in Orders.
        for (const QString& column : columns)
            if (names.contains(column, Qt::CaseInsensitive) &&
                !(table == QLatin1String("Orders") && column == QLatin1String("ItemID")))
                out << Referrer{table, column};
    }
    return out;
}

// A master window, the table and key it deletes, and how a record it shows is made: `make` gets
// the window opened on the newest record and inserts one it browses (its filters as they are),
// giving its key.
struct MasterWindow {
    // Opens the window and also names its test, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* window;
    // May repeat: two windows that delete from the same table each get an entry, because each has
    // to refuse for itself.
    const char* table;
    const char* key;
    // Runs after the window is open, so that it can read the window's combos. The key it returns
    // is the one the test browses to, deletes and looks up afterwards.
    std::function<qint64(db::Connection&, DataForm*)> make;
};

// The chosen key of a window's combo, NULL without a choice.
QVariant comboChoice(DataForm* f, const char* combo) {
    auto* c = testsupport::field<ui::DataCombo>(f, combo);
    // An empty choice becomes a NULL that still carries the integer type, so the statement binds a
    // missing number and not whatever id the combo gives without a choice.
    return c->hasChoice() ? QVariant(c->boundId()) : QVariant(QMetaType(QMetaType::LongLong));
}

// For tables whose key the INSERT leaves out: the database assigns it, and `key` names the column
// to read it back from. The values are bound to the question marks in their order.
qint64 insertMaster(db::Connection& c, const QString& sql, const QVariantList& values,
                    const QString& key) {
    return c.insertReturningId(sql, values, key);
}

const QList<MasterWindow>& masterWindows() {
    // Built on first use and kept until the program ends. The test registration asks for its size
    // and names, and the fixture holds references into it, so it must not change once built.
    static const QList<MasterWindow> windows = {
        {"frm_RoomInfo", "gen_RoomInfo", "RoomID",
         [](db::Connection& c, DataForm*) {
             // This row needs nothing from the window, so the form argument stays unnamed. An
             // entry whose window filters by a combo takes that combo's choice instead.
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate, "
                                "PRate, GID, Discontinue) VALUES ('Ward C', 500, 700, "
                                "3, 0)"),
                 {}, QStringLiteral("RoomID"));
         }},
        {"frm_ChargesInfo", "gen_ChargesInfo", "ChargesID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle, "
                                "DefaultRate, Discontinue) VALUES ('Suturing', 300, 0)"),
                 {}, QStringLiteral("ChargesID"));
         }},
        {"frm_ReceiptTypeInfo", "gen_ReceiptTypesInfo", "ReceiptTypeID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, "
                                "ReceiptAccountNo, RDType, Discontinue) VALUES "
                                "('Dressing', 410001, 0, 0)"),
                 {}, QStringLiteral("ReceiptTypeID"));
         }},
        {"frm_TestCategoryInfo", "gen_TestCategoryInfo", "TestCategoryID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryCode, "
                                "TestCategoryTitle, Discontinue) VALUES (90, "
                                "'Urine', 0)"),
                 {}, QStringLiteral("TestCategoryID"));
         }},
        {"frm_TestsInfo", "gen_TestsInfo", "TestID",
         [](db::Connection& c, DataForm* f) {
             // The test gets the category chosen in the window. A row of another category could
             // fall outside what the window browses, and the check that it shows the new key would
             // then fail.
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_TestsInfo (TestCode, TestTitle, "
                                "TestCategoryID, Discontinue) VALUES (90, 'Sugar', ?, "
                                "0)"),
                 {comboChoice(f, "dbc_Group")}, QStringLiteral("TestID"));
         }},
        {"frm_PackageInfo", "Packages", "PackageID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, "
                                                "Discontinue) VALUES (90, 'Caesarean', 0)"),
                                 {}, QStringLiteral("PackageID"));
         }},
        {"frm_ShiftInfo", "gen_ShiftInfo", "ShiftID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES "
                                "('Night', 0)"),
                 {}, QStringLiteral("ShiftID"));
         }},
        {"frm_StaffGroupInfo", "gen_StaffGroups", "StaffGroupID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_StaffGroups (StaffGroupTitle, "
                                                "Discontinue) VALUES ('Nurses', 0)"),
                                 {}, QStringLiteral("StaffGroupID"));
         }},
        {"frm_LeaveTypesInfo", "gen_LeaveTypesInfo", "LeaveTypeID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_LeaveTypesInfo (LeaveType, "
                                                "Discontinue) VALUES ('Casual', 0)"),
                                 {}, QStringLiteral("LeaveTypeID"));
         }},
        {"frm_PanelCoInfo", "PanelCompany", "PanelCompanyID",
         [](db::Connection& c, DataForm* f) {
             // The combo called dbc_Group feeds a different column from window to window: GID
             // here, TestCategoryID for the tests, GroupID for the categories and UnitCategoryId
             // for the units.
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO PanelCompany (PanelCompanyCode, "
                                                "PanelCompanyName, Discontinue, GID) VALUES (90, "
                                                "'Alpha Mills', 0, ?)"),
                                 {comboChoice(f, "dbc_Group")}, QStringLiteral("PanelCompanyID"));
         }},
        {"frm_PartiesInfo", "gen_PartiesInfo", "PartyID",
         [](db::Connection& c, DataForm* f) {
             // The three choices must stay in the order of the question marks: type, area, sector.
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, "
                                "PartyTypeID, AreaID, SectorID, Discontinue) VALUES "
                                "(120090, 'Khan Traders', ?, ?, ?, 0)"),
                 {comboChoice(f, "dbc_PartyType"), comboChoice(f, "dbc_Area"),
                  comboChoice(f, "dbc_Sector")},
                 QStringLiteral("PartyID"));
         }},
        {"frm_PayablesInfo", "gen_PartiesInfo", "PartyID",
         [](db::Connection& c, DataForm* f) {
             // Same table and key as the entry before, so the same referrers are tried. What
             // differs is the window whose delete has to refuse, and the code and title of the
             // row.
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, "
                                "PartyTypeID, AreaID, SectorID, Discontinue) VALUES "
                                "(210090, 'Dr. Saleem', ?, ?, ?, 0)"),
                 {comboChoice(f, "dbc_PartyType"), comboChoice(f, "dbc_Area"),
                  comboChoice(f, "dbc_Sector")},
                 QStringLiteral("PartyID"));
         }},
        {"frm_RegionInfo", "gen_RegionInfo", "RegionID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) "
                                "VALUES ('North', 0)"),
                 {}, QStringLiteral("RegionID"));
         }},
        {"frm_AreaInfo", "gen_AreaInfo", "AreaID",
         [](db::Connection& c, DataForm* f) {
             // An area hangs on the region chosen in its window, as a sector below hangs on the
             // area chosen in its own.
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID, "
                                                "Discontinue) VALUES ('Saddar', ?, 0)"),
                                 {comboChoice(f, "dbc_Region")}, QStringLiteral("AreaID"));
         }},
        {"frm_SectorInfo", "gen_SectorInfo", "SectorID",
         [](db::Connection& c, DataForm* f) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, AreaID, "
                                                "Discontinue) VALUES ('Block 4', ?, 0)"),
                                 {comboChoice(f, "dbc_Area")}, QStringLiteral("SectorID"));
         }},
        {"frm_PartyTypeInfo", "gen_PartyTypesInfo", "PartyTypeID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_PartyTypesInfo (PartyTypeTitle, "
                                                "Discontinue) VALUES ('Suppliers', 0)"),
                                 {}, QStringLiteral("PartyTypeID"));
         }},
        {"frm_PatientsInfo", "gen_PatientsInfo", "PatientID",
         [](db::Connection& c, DataForm*) {
             // The patient's number is written in the statement and not assigned by the database,
             // so there is no id to read back.
             c.execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, "
                                      "Type) VALUES (7001, 'Naveed Akhtar', 0)"));
             // Has to equal the number in the INSERT above. It must also differ from 8001, the
             // patient that name() adds as a referrer of other masters.
             return qint64(7001);
         }},
        {"frm_PatientsInfo1", "gen_PatientsInfo", "PatientID",
         [](db::Connection& c, DataForm*) {
             // A second window on the patients' table. Its row differs from the previous one in
             // number and in Type, which is 1 here and 0 there.
             c.execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, "
                                      "Type) VALUES (7002, 'Hira Naveed', 1)"));
             return qint64(7002);
         }},
        {"frm_EmployeesInfo", "Employees", "EmployeeID",
         [](db::Connection& c, DataForm* f) {
             // Only the staff group follows the window. The business unit is fixed at 1, as it is
             // for the store further down.
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, "
                                "StaffGroupID, BusinessUnitID, Discontinue, AccountNo) "
                                "VALUES (90, 'Rashid Ali', ?, 1, 0, 220090)"),
                 {comboChoice(f, "dbc_StaffGroup")}, QStringLiteral("EmployeeID"));
         }},
        {"frm_Product", "gen_ProductsInfo", "ProductID",
         [](db::Connection& c, DataForm* f) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, "
                                "ProductTitle, CompanyID, Discontinue) VALUES (100090, "
                                "'Zinc Syrup', ?, 0)"),
                 {comboChoice(f, "dbc_Company")}, QStringLiteral("ProductID"));
         }},
        {"frm_GroupInfo", "gen_GroupInfo", "GroupID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, "
                                                "Discontinue) VALUES (90, 'Syrups', 0)"),
                                 {}, QStringLiteral("GroupID"));
         }},
        {"frm_CategoryInfo", "gen_CategoryInfo", "CategoryID",
         [](db::Connection& c, DataForm* f) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryCode, "
                                                "CategoryTitle, GroupID, Discontinue) VALUES (90, "
                                                "'Vitamins', ?, 0)"),
                                 {comboChoice(f, "dbc_Group")}, QStringLiteral("CategoryID"));
         }},
        {"frm_CompanyInfo", "gen_CompanyInfo", "CompanyID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_CompanyInfo (CompanyCode, "
                                                "CompanyTitle, Discontinue) VALUES (90, 'Beta "
                                                "Labs', 0)"),
                                 {}, QStringLiteral("CompanyID"));
         }},
        {"frm_UnitsInformation", "gen_Units", "UnitId",
         [](db::Connection& c, DataForm* f) {
             // The key is spelled UnitId here, unlike the ID endings of most entries. The search
             // for referrers ignores case, so both spellings are found.
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_Units (UnitTitle, UnitCategoryId, "
                                                "Scale, Discontinue) VALUES ('Bottle', ?, 1, 0)"),
                                 {comboChoice(f, "dbc_Group")}, QStringLiteral("UnitId"));
         }},
        {"frm_UnitCategories", "gen_UnitCategoriesInfo", "UnitCategoryId",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_UnitCategoriesInfo (UnitCategory, "
                                                "Discontinue) VALUES ('Liquids', 0)"),
                                 {}, QStringLiteral("UnitCategoryId"));
         }},
        {"frm_StoreInfo", "gen_StoreInfo", "StoreID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(
                 c,
                 QStringLiteral("INSERT INTO gen_StoreInfo (StoreName, "
                                "BusinessUnitID, Discontinue) VALUES ('Ward Store', 1, "
                                "0)"),
                 {}, QStringLiteral("StoreID"));
         }},
        {"frm_BusinessUnitInfo", "gen_BusinessUnitsInfo", "BusinessUnitID",
         [](db::Connection& c, DataForm*) {
             return insertMaster(c,
                                 QStringLiteral("INSERT INTO gen_BusinessUnitsInfo "
                                                "(BusinessUnitTitle, Discontinue) VALUES ('City "
                                                "Branch', 0)"),
                                 {}, QStringLiteral("BusinessUnitID"));
         }},
    };
    return windows;
}

// The parameter is a position in masterWindows(), so each window runs as a test of its own on a
// fresh fixture. A test makes one record, then for each referring column writes a reference with
// name(), sees the delete refused and takes the reference away with unname(). The last delete,
// with no reference left, has to succeed.
class MasterInUse : public testsupport::ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    const MasterWindow& master() const { return masterWindows().at(GetParam()); }

    // Tells whether the record is still in its table. Table and column names cannot be bound as
    // values and are put into the text; the key itself is bound.
    bool stored(qint64 key) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                         .arg(QLatin1String(master().table), QLatin1String(master().key)),
                     {key}) == 1;
    }

    // A row of `r.table` naming `key` (a patient's number as the pharmacy sale types it, with a
    // leading zero; the settings' row as it stands). Written as the schema's owner: the rows of
    // some of these tables the workstations' role writes only through the program's own
    // functions (an employee, the settings), and this is the case's set-up, not a window's work.
    void name(const Referrer& r, qint64 key) {
        // Patient 7001 is written as the text "07001" in CustomerName and as the plain number in
        // other columns. The delete is therefore refused only if the window's check recognises the
        // number behind the leading zero.
        const QVariant value = r.column == QLatin1String("CustomerName")
                                   ? QVariant(QStringLiteral("0") + QString::number(key))
                                   : QVariant(key);
        // The settings are updated in place and no row is added. A patient row needs a number and
        // a name besides the reference. Any other table gets a row with the one column filled, so
        // its remaining columns must accept NULL or have a default; a new table without that needs
        // a branch of its own here.
        if (r.table == QLatin1String("gen_AppConfig"))
            writeSettings(QStringLiteral("UPDATE gen_AppConfig SET %1 = ?").arg(r.column), {value});
        else if (r.table == QLatin1String("gen_PatientsInfo"))
            owner().execute(
                QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, %1) VALUES "
                               "(8001, 'Referrer', ?)")
                    .arg(r.column),
                {value});
        else
            owner().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(r.table, r.column),
                            {value});
    }
    // Undoes name() and has to mirror its cases: a new way of writing a reference there needs its
    // counterpart here, or the final delete stays blocked.
    void unname(const Referrer& r, qint64 key) {
        // Tested first because the settings row must survive: the column is set to NULL, whatever
        // it held before, where the other tables lose the row. CustomerName is matched by the same
        // zero-led text that name() wrote, since the bare number would not equal it.
        if (r.table == QLatin1String("gen_AppConfig"))
            writeSettings(QStringLiteral("UPDATE gen_AppConfig SET %1 = NULL").arg(r.column));
        else if (r.column == QLatin1String("CustomerName"))
            owner().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.table, r.column),
                            {QStringLiteral("0") + QString::number(key)});
        else
            owner().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.table, r.column),
                            {key});
    }
};

TEST_P(MasterInUse, EveryColumnHoldingTheKeyKeepsTheRecordAndNothingElseDoes) {
    // Adds the window's name to each failure message below; the trace inside the loop adds the
    // table and column being tried.
    SCOPED_TRACE(master().window);
    auto* f = qobject_cast<DataForm*>(main_->ShowChildWindow(QLatin1String(master().window)));
    ASSERT_TRUE(f);
    settle();
    // The order matters: the window is opened first, since the new record may depend on its
    // combos, and only then is the record inserted.
    const qint64 key = master().make(conn(), f);
    // The record was inserted past the window, so the window has to be told to move to it.
    f->ShowKey(key);
    settle();
    // Delete works on the record the window shows. Were it standing on another one, the refusals
    // below would say nothing about the new key, so the test stops here.
    ASSERT_EQ(f->navigation().currentKey, key) << "the window does not show the record made";

    const QList<Referrer> referrers =
        referrersOf(QLatin1String(master().table), QLatin1String(master().key));
    // With an empty list the loop would run zero times and prove nothing. A misspelled key or a
    // schema that yielded no tables is caught here.
    ASSERT_FALSE(referrers.isEmpty());
    // References are tried one at a time. With several in place at once, a column the window
    // forgets to check would be hidden behind one that it does check.
    for (const Referrer& r : referrers) {
        SCOPED_TRACE((r.table + QLatin1Char('.') + r.column).toStdString());
        name(r, key);
        // Cleared after the reference is written, so that the texts examined below come from this
        // delete alone.
        messages().clear();
        f->Delete();
        settle();
        // Refused in words before the question, and nothing deleted.
        EXPECT_TRUE(stored(key));
        // No answer has been prepared, so a confirmation asked for by mistake would be counted
        // here as unanswered.
        EXPECT_EQ(messages().unansweredQuestions(), 0);
        // The last text is read next, so there must be one. It also rules out a delete that is
        // refused silently.
        ASSERT_FALSE(messages().texts().isEmpty());
        EXPECT_NE(messages().lastText(),
                  QStringLiteral("Are you sure you want to Delete this Record..."));
        // The reference has to go before the next round. Left in place, it would cause the next
        // refusal in place of the column under test, and would block the final delete.
        unname(r, key);
    }
    // Named by nothing: deleted.
    messages().clear();
    // The answer is set before Delete because the question comes up during that call. An unused
    // record is still deleted only after a yes.
    messages().answerYes();
    f->Delete();
    settle();
    // On failure the window's messages are printed, joined by bars, so that a refusal shows which
    // reference it believed was left.
    EXPECT_FALSE(stored(key)) << messages().texts().join(QStringLiteral(" | ")).toStdString();
}

// The upper bound is exclusive: with the 27 entries above the parameters run from 0 to 26. A
// window added to the list is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Program, MasterInUse, ::testing::Range(0, int(masterWindows().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names each case after its window, so that the first one ends in
                             // frm_RoomInfo and not in 0, and a single window can be picked with a
                             // test filter.
                             return std::string(masterWindows().at(info.param).window);
                         });

} // namespace
