#pragma once

// The hospital database of the reports benchmark: two accounting sessions of a year each (the
// earlier one closed), and over those two years 300,000 counter receipts of 200,000 patients,
// 30,000 inventory documents of 10 lines over 2,000 products and 5,000 parties, and the cash,
// bank and journal vouchers of the parties and the hospital's expenses: about 1,500,000 ledger
// lines and 300,000 stock rows. The master records (chart, geography, parties, patients,
// products and their openings) are written in bulk; every document is saved and posted through
// the program's own code (the receipt's posting, the inventory document store with its kind's
// posting, the ledger's voucher numbers and lines), one transaction a day.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace db {
class Connection;
}

namespace bench {

struct HospitalSize {
    int patients = 200000;
    int receipts = 300000;
    int products = 2000;
    int documents = 30000;
    int linesPerDocument = 10;
    int parties = 5000;
    int vouchers = 40000;

    // Every count times `factor` (at least a handful of each).
    HospitalSize scaled(double factor) const;
};

// What the measurements name.
struct Hospital {
    qint64 closedSession = 1;
    qint64 session = 2;
    QDate closedFrom{2023, 7, 1};
    QDate sessionFrom{2024, 7, 1};
    QDate sessionTo{2025, 6, 30};
    QDate workingDate{2025, 6, 30};
    // A month in the middle of the current session.
    QDate monthFrom{2025, 3, 1};
    QDate monthTo{2025, 3, 31};
    qint64 busyProduct = 1; // the product of most lines
    qint64 busyAccount = 0; // the cash account, the busiest of the ledger
    qint64 busyParty = 0;   // the customer of most invoices
    qint64 businessUnit = 1;
};

// Builds the database on `c` (schema and seed loaded already), saying what it does through
// `progress`; then the settings are loaded as the program loads them.
Hospital BuildHospital(db::Connection& c, const HospitalSize& size,
                       const std::function<void(const QString&)>& progress);

// Whether the database holds a hospital this benchmark built whole.
bool HoldsHospital(db::Connection& c);

// The hospital a database built before holds: its settings loaded, the names of the measurements
// read back. False when the database holds no hospital of this benchmark.
bool OpenHospital(db::Connection& c, Hospital& hospital);

// Makes `hospital` the program's working day: the settings loaded from the database, the
// current session and working date of the benchmark.
void LoadHospitalSettings(db::Connection& c, const Hospital& hospital);

// The 10-line sales invoice the measurements save: the busy party's, its lines of the products
// from `firstProduct`; it is saved, posted and committed as the window saves it. Its SalesID.
qint64 SaveTenLineInvoice(db::Connection& c, const Hospital& hospital, qint64 firstProduct);

} // namespace bench
