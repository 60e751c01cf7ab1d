#pragma once

// The fixture of the staff postings: a session, three employees with Detail accounts of their
// own, one without an account, and the documents written as their window will write them. Every
// posting step runs as a caller runs it: in its own transaction after the document's rows,
// committed on true, rolled back on false, and the whole ledger checked afterwards.
#include "TestDatabase.h"
#include "VoucherRows.h"
#include "WorkingDay.h"

#include "frame/DocumentPosting.h"
#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "staff/Cls_PayRoll.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace stafftest {

class StaffPosting : public testsupport::DatabaseTest {
protected:
    static constexpr qint64 kCash = 110001; // delivered: gCashAccount
    static constexpr qint64 kAsif = 210101;
    static constexpr qint64 kBina = 210102;
    static constexpr qint64 kChand = 210103;
    static constexpr qint64 kUnit = 3;

    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        savedCash_ = gCashAccount;
        savedSession_ = gCurrentSessionID;
        session = int(testsupport::addSession(conn(), QStringLiteral("2024 - 2025"),
                                              QDate(2024, 7, 1), QDate(2025, 6, 30), true));
        gCurrentSessionID = session;
        gCashAccount = kCash;
        for (qint64 account : {kAsif, kBina, kChand})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "ParentAccount, AccountLevel) VALUES (?, ?, 'LIABILITIES', 'Detail', 210000, "
                    "3)"),
                {account, QStringLiteral("Employee %1").arg(account)});
        asif = addEmployee(10, kAsif);
        bina = addEmployee(11, kBina);
        chand = addEmployee(12, kChand);
        noAccount = addEmployee(13, QVariant());
    }
    void TearDown() override {
        gCashAccount = savedCash_;
        gCurrentSessionID = savedSession_;
        DatabaseTest::TearDown();
    }

    qint64 addEmployee(int code, const QVariant& account) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO Employees (EmployeeCode, EmployeeName, AccountNo) VALUES (?, ?, ?)"),
            {code, QStringLiteral("Employee %1").arg(code), account}, QStringLiteral("EmployeeID"));
    }

    // A payroll line; amounts as stored (NULL where a test wants one missing).
    struct PayLine {
        qint64 employee = 0;
        QVariant loan = 0;
        QVariant security = 0;
        QVariant overTime = 0;
        QVariant payable = 0;
    };
    struct PayRoll {
        QVariant date = QDate(2024, 8, 31);
        int session = 0; // 0: the fixture's session; -1: none
        QVariant unit = kUnit;
        QVariant remarks{};
        QVariant totalPayable = 0;
        QVariant totalOverTime = 0;
        QVariant totalSecurity = 0;
        QVariant totalLoan = 0;
        QList<PayLine> lines{};
    };
    QVariant sessionOf(int given) const {
        return given < 0 ? QVariant() : QVariant(given == 0 ? session : given);
    }
    qint64 addPayRoll(const PayRoll& p) {
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO data_EmpPayRollInfo (PayRollDate, PayRollVNo, SessionID, "
                           "BusinessUnitID, "
                           "StaffGroupID, PayRollMonth, Remarks, TotalPayable, TotalOverTime, "
                           "TotalSecurity, TotalLoan) "
                           "VALUES (?, 1, ?, ?, 1, '8', ?, ?, ?, ?, ?)"),
            {p.date, sessionOf(p.session), p.unit, p.remarks, p.totalPayable, p.totalOverTime,
             p.totalSecurity, p.totalLoan},
            QStringLiteral("PayRollID"));
        for (const PayLine& l : p.lines)
            conn().execute(
                QStringLiteral(
                    "INSERT INTO data_EmpPayRollDetail (PayRollID, EmployeeID, Gross, Loan, "
                    "Security, OverTime, Payable) VALUES (?, ?, 1000, ?, ?, ?, ?)"),
                {id, l.employee, l.loan, l.security, l.overTime, l.payable});
        return id;
    }

    struct AdvanceLine {
        qint64 employee = 0;
        QVariant amount = 0;
        QVariant remarks{};
    };
    struct Advance {
        QVariant type{}; // NULL: an advance
        QVariant date = QDate(2024, 8, 15);
        int session = 0; // 0: the fixture's session; -1: none
        QVariant unit = kUnit;
        QVariant remarks{};
        QList<AdvanceLine> lines{};
    };
    qint64 addAdvance(const Advance& a) {
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO data_EmpAdvanceInfo (AdvanceDate, AdvanceVNo, SessionID, "
                           "BusinessUnitID, "
                           "StaffGroupID, Remarks, Type, AdvanceType) VALUES (?, 1, ?, ?, 1, ?, ?, "
                           "'ADVANCE')"),
            {a.date, sessionOf(a.session), a.unit, a.remarks, a.type}, QStringLiteral("AdvanceID"));
        for (const AdvanceLine& l : a.lines)
            conn().execute(
                QStringLiteral(
                    "INSERT INTO data_EmpAdvanceDetail (AdvanceID, EmployeeID, Amount, Remarks) "
                    "VALUES (?, ?, ?, ?)"),
                {id, l.employee, l.amount, l.remarks});
        return id;
    }

    using Posting = bool (Cls_PayRoll::*)(db::Connection&, qint64);
    // One posting step as its caller runs it, its refusal told once the transaction is rolled
    // back; the ledger is sound afterwards either way.
    bool run(Posting step, qint64 id) {
        Cls_PayRoll posting;
        bool ok = false;
        {
            db::Transaction t(conn());
            ok = (posting.*step)(conn(), id);
            if (ok)
                t.commit();
            else
                t.rollback();
        }
        if (!ok)
            ui::msgCritical(posting.refusal());
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        return ok;
    }

    // The two links of a payroll, 0 for NULL; the advance's one link.
    std::pair<qint64, qint64> payRollLinks(qint64 id) {
        const testsupport::VoucherLinks links = testsupport::voucherLinks(
            conn(), QStringLiteral("data_EmpPayRollInfo"), QStringLiteral("PayRollID"), id);
        return {links.account, links.cash};
    }
    qint64 advanceLink(qint64 id) {
        const QVariant v = conn().scalar(
            QStringLiteral("SELECT AccountVoucherID FROM data_EmpAdvanceInfo WHERE AdvanceID = ?"),
            {id});
        return v.isNull() ? 0 : v.toLongLong();
    }

    // "VoucherNo|dd-MMM-yyyy|session|unit|read-only|remarks"; empty when there is no voucher.
    QString header(qint64 voucherId) { return testsupport::voucherHeader(conn(), voucherId); }
    // "account side amount" of each line in the order written, with its remarks after a "|"
    // when `withRemarks`.
    QStringList lines(qint64 voucherId, bool withRemarks = false) {
        QStringList out;
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT AccountNo, DrOrCr, Amount, Remarks, PatientID "
                           "FROM VoucherDetails WHERE VoucherID = ? ORDER BY VoucherDetailID"),
            {voucherId});
        for (; !rs.eof(); rs.moveNext()) {
            QString line =
                QStringLiteral("%1 %2 %3")
                    .arg(rs.text(QStringLiteral("AccountNo")), rs.text(QStringLiteral("DrOrCr")),
                         QString::number(rs.number(QStringLiteral("Amount")), 'g', 15));
            EXPECT_EQ(rs.integer(QStringLiteral("PatientID")), 1);
            if (withRemarks)
                line += QLatin1Char('|') + rs.text(QStringLiteral("Remarks"));
            out << line;
        }
        return out;
    }

    int session = 0;
    qint64 asif = 0;
    qint64 bina = 0;
    qint64 chand = 0;
    qint64 noAccount = 0;

private:
    double savedCash_ = 0;
    qint64 savedSession_ = 0;
};

} // namespace stafftest
