#pragma once

// What the receipt book tests share: this year's session with today as its working day, the
// settings the receipt windows read, and the receipt books' rights for a logged-in user.
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"

#include <QDate>

namespace receipttests {

// Session 1 from the first of this year, today its working day, in the rows and in the
// settings; back-dated changes allowed, no amount reservation, no auto print, the delivered
// counter cash accounts.
inline void OpenThisYear(db::Connection& c, const QDate& today) {
    const QDate from(today.year(), 1, 1);
    c.execute(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                             "CurrentSession) VALUES (1, 'This year', ?, ?, 1)"),
              {from, from.addYears(1).addDays(-1)});
    c.execute(QStringLiteral("INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, 1)"), {today});
    gCurrentSessionID = 1;
    gSessionFrom = from;
    gSessionTo = from.addYears(1).addDays(-1);
    gDailyDate = today;
    gModifyBackDateVouchers = true;
    gAmountChangeInVouchers = 0;
    gAutoPrint = false;
    gMyCashPartyAccount = 120001; // delivered: "NET CASH SALE"
    gCashAccount = 110001;
}

// The doctors' payable account 210001 ("Dr. Amina Khan", a detail account under 210000).
inline qint64 AddDoctorAccount(db::Connection& c) {
    const qint64 account = 210001;
    c.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                             "ParentAccount, AccountLevel) VALUES (?, 'Dr. Amina Khan', 'LIABILITIES', 'Detail', "
                             "210000, 3)"),
              {account});
    return account;
}

// Patient `id`, "Bilal Ahmed", as registered with every field a receipt asks for.
inline void AddReceiptPatient(db::Connection& c, qint64 id) {
    c.execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, "
                             "Address) VALUES (?, 'Bilal Ahmed', '30', 1, '35202', '0300', 'Street 4')"),
              {id});
}

// The rights that `letter` grants on the receipt books' menu key, for `user`, logged in.
inline void GrantReceiptRights(db::Connection& c, char letter, qint64 user) {
    c.execute(QStringLiteral("DELETE FROM sec_RightsObjects"));
    c.execute(QStringLiteral("DELETE FROM LoginInfo"));
    const QString key = QStringLiteral("mnuRecBookVoucher");
    c.execute(QStringLiteral("INSERT INTO sec_RightsObjects (ObjectId, MenuName, ObjectName) VALUES (1, ?, ?)"),
              {ScrambleText(key, 40), ScrambleText(key, 40)});
    c.execute(QStringLiteral("INSERT INTO LoginInfo (EmployeeCode, RightsString) VALUES (?, ?)"),
              {user, ScrambleText(QString(QLatin1Char(letter)), 1)});
    login::LoginManager::instance().SetSession(&c, user, QStringLiteral("test"));
}

} // namespace receipttests
