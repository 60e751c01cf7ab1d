#pragma once

#include "TestDatabase.h"

#include "platform/db/RecordSet.h"
#include "platform/report/ReportObject.h"

#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace reporttest {

// A fresh database with a small account ledger (two accounts, five entries) and its heads of
// account, and the report library reading the test layouts.
class ReportTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The ledger rows in account and date order.
    db::RecordSet ledgerRows();
    static QString ledgerSql();
    // `count` entries of one account, numbered 1 to count.
    db::RecordSet manyRows(int count);
    // The ledger layout filled as a printing window fills it: company, criteria, letter-head
    // footer, opening balance 500, and the heads subreport with 1 decimal.
    report::ReportObject filledLedger();

    QString tempPath(const QString& name) const { return temp_.filePath(name); }
    // The text of a PDF file (pdftotext), page by page separated by form feeds.
    static QString pdfText(const QString& path);

    QTemporaryDir temp_;

private:
    QStringList savedFolders_;
};

} // namespace reporttest
