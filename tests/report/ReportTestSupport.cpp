/*
 * Gives each report test a database with two small tables and points the shared report library at
 * the test layouts for as long as the test runs. SetUp fills the tables, and TearDown puts the
 * library's folders back, because the library instance outlives the test. ledgerRows and manyRows
 * deliver the same six columns, so that either can feed the Ledger layout; filledLedger binds the
 * first to a report ready to render.
 */
#include "ReportTestSupport.h"

#include "PdfText.h"

#include "platform/report/ReportLibrary.h"

#include <QDate>

namespace reporttest {

void ReportTest::SetUp() {
    DatabaseTest::SetUp();
    auto& lib = report::ReportLibrary::instance();
    // Read before the next line replaces them, or TearDown would have only the test folders to
    // restore.
    savedFolders_ = lib.layoutFolders();
    lib.setLayoutFolders({QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/report/layouts")});

    // The case's own table: made by the schema's owner (the workstations' role makes none).
    owner().execute(
        QStringLiteral("CREATE TABLE tst_Ledger (AccountTitle TEXT, VDate DATE, VNo INTEGER, "
                       "Narration TEXT, Debit NUMERIC(19,4), Credit NUMERIC(19,4))"));
    const QString insert = QStringLiteral(
        "INSERT INTO tst_Ledger (AccountTitle, VDate, VNo, Narration, Debit, Credit) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    // The two accounts alternate, so grouping relies on the query's order. 300.125 is an exact
    // half at two decimals, which puts the rounding rule to work.
    const QVariantList rows[] = {
        {QStringLiteral("Cash Account"), QDate(2024, 1, 2), 1, QStringLiteral("Opening cash"),
         1000.0, 0.0},
        {QStringLiteral("Bank Account"), QDate(2024, 1, 3), 2, QStringLiteral("Cheque deposit"),
         2500.0, 0.0},
        {QStringLiteral("Cash Account"), QDate(2024, 1, 5), 3, QStringLiteral("Rent paid"), 0.0,
         250.25},
        {QStringLiteral("Cash Account"), QDate(2024, 1, 6), 4, QStringLiteral("Fees received"),
         300.125, 0.0},
        {QStringLiteral("Bank Account"), QDate(2024, 1, 9), 5, QStringLiteral("Cheque to supplier"),
         0.0, 1200.5},
    };
    for (const QVariantList& r : rows)
        conn().execute(insert, r);
    // The case's own table: made by the schema's owner (the workstations' role makes none).
    owner().execute(QStringLiteral("CREATE TABLE tst_Heads (Head TEXT, Amount NUMERIC(19,4))"));
    conn().execute(QStringLiteral("INSERT INTO tst_Heads (Head, Amount) VALUES (?, ?), (?, ?)"),
                   {QStringLiteral("Fees"), 300.125, QStringLiteral("Rent"), 250.25});
}

// The folders go back first, then the base class ends its database.
void ReportTest::TearDown() {
    report::ReportLibrary::instance().setLayoutFolders(savedFolders_);
    DatabaseTest::TearDown();
}

QString ReportTest::ledgerSql() {
    return QStringLiteral(
        "SELECT AccountTitle, VDate, VNo, Narration, Debit, Credit FROM tst_Ledger "
        "ORDER BY AccountTitle, VDate");
}

db::RecordSet ReportTest::ledgerRows() {
    return conn().query(ledgerSql());
}

// The first row of the recursion is unconditional, so a count of 0 still gives one entry.
db::RecordSet ReportTest::manyRows(int count) {
    return conn().query(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT 'Cash Account' AS AccountTitle, '2024-03-01' AS VDate, i AS VNo, "
            "'Entry number ' || i AS Narration, 10 AS Debit, 0 AS Credit FROM n ORDER BY i"),
        {count});
}

report::ReportObject ReportTest::filledLedger() {
    report::ReportObject r = report::ReportLibrary::instance().open(QStringLiteral("Ledger"));
    r.Database().SetDataSource(ledgerRows());
    r.OpenSubreport(QStringLiteral("Sub_Heads.rpt"))
        .Database()
        .SetDataSource(
            conn().query(QStringLiteral("SELECT Head, Amount FROM tst_Heads ORDER BY Head")));
    // Opening the subreport by the same name again reaches the one whose rows were just set.
    r.OpenSubreport(QStringLiteral("Sub_Heads.rpt")).ParameterFields().Item(1).SetValue(1.0);
    r.DiscardSavedData();
    r.SetReportTitle(QStringLiteral("Account Ledger Report"));
    r.ParameterFields().Item(1).SetValue(QStringLiteral("City Hospital"));
    r.ParameterFields().Item(2).SetValue(
        QStringLiteral("Session : 2024, From: 01-Jan-2024 To 31-Jan-2024"));
    r.ParameterFields().Item(3).SetValue(QStringLiteral("12 Mall Road, Lahore. Phone 042-1234567"));
    // Each account's balance starts here: Bank's first line shows 500 + 2,500 = 3,000.
    r.ParameterFields().Item(4).SetValue(500.0);
    return r;
}

// Unqualified, the call would find this member and recurse.
QString ReportTest::pdfText(const QString& path) {
    return testsupport::pdfText(path);
}

} // namespace reporttest
