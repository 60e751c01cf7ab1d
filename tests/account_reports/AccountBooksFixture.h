#pragma once

#include "TestDatabase.h"
#include "WorkingDay.h"

#include <QDate>
#include <QList>
#include <QString>

// A small ledger over two sessions for the account books: the closed session 2025 and the
// current session 2026 (working date 10-Mar-2026), two business units, a few accounts with their
// session openings (the 2026 openings carry the 2025 closing balances forward), and vouchers
// whose lines a test adds with voucher().
class AccountBooksTest : public testsupport::DatabaseTest {
protected:
    // A voucher line: its account and signed amount, debit positive.
    struct Line {
        qint64 account;
        double amount;
        QString remarks{};
    };

    void SetUp() override;

    // A Detail account unless `nature` says "General".
    void addAccount(qint64 accountNo, const QString& title, const QString& type, qint64 parent,
                    const QString& nature = QStringLiteral("Detail"));
    void setOpening(qint64 session, qint64 accountNo, double openingBal);
    // A voucher with its lines, written as the postings write them (a positive amount and its
    // side); its key.
    qint64 voucher(const QString& number, const QDate& date, qint64 session, qint64 unit,
                   const QList<Line>& lines, bool readOnly = false);

    static constexpr qint64 kPettyCash = 110002; // ASSESTS, opening 1000 in 2025, 1500 in 2026
    static constexpr qint64 kSalaries = 510001;  // EXPENSES
    static constexpr qint64 kIncome = 410001;    // REVENUES (delivered)
    static constexpr qint64 kMainUnit = 1;       // "Main Hospital" (delivered)
    static constexpr qint64 kWardUnit = 2;       // "Ward Block"

    testsupport::WorkingDay day;
    qint64 session2025 = 0;
    qint64 session2026 = 0;
};
