#pragma once

#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/DataForm.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/login/LoginManager.h"
#include "platform/menu/MenuItems.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

namespace partytest {

// A fresh database, its administrator logged in with every right, session 1 current, a working
// date, and two sectors of their own under control accounts that hold no account yet: "Clinics"
// (130000, an asset heading) for receivable parties and "Consultants" (220000, a liability
// heading) for payable ones, both in the delivered area "General".
class PartyTest : public testsupport::DatabaseTest {
protected:
    static constexpr qint64 kClinicsControl = 130000;
    static constexpr qint64 kConsultantsControl = 220000;

    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        saved_ = {gCurrentSessionID, gCashPartyID, gDailyDate};
        gCurrentSessionID = 1;
        gCashPartyID = 1;
        gDailyDate = QDate(2024, 3, 15);
        heading(kClinicsControl, QStringLiteral("Clinics"), QStringLiteral("ASSESTS"), 100000);
        heading(kConsultantsControl, QStringLiteral("Consultants"), QStringLiteral("LIABILITIES"),
                200000);
        clinics_ = sector(QStringLiteral("Clinics"), 1, kClinicsControl);
        consultants_ = sector(QStringLiteral("Consultants"), 1, kConsultantsControl);
    }
    void TearDown() override {
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        gCurrentSessionID = saved_.session;
        gCashPartyID = saved_.cashParty;
        gDailyDate = saved_.daily;
        DatabaseTest::TearDown();
    }

    void heading(qint64 accountNo, const QString& title, const QString& type, qint64 parent) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel, ReadOnly) VALUES (?, ?, ?, 'General', ?, 2, 1)"),
            {accountNo, title, type, parent});
    }
    // A Detail account under `parent`, as the chart of accounts window opens one.
    void detail(qint64 accountNo, const QString& title, qint64 parent,
                const QString& nature = QStringLiteral("Detail")) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, ?, 'ASSESTS', ?, ?, 3)"),
            {accountNo, title, nature, parent});
    }
    // A sector of `areaId`; a control account of 0 leaves it without one.
    qint64 sector(const QString& title, qint64 areaId, qint64 control) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, AreaID, ShowInReceipt, "
                           "Discontinue, AssociatedAccouunt) "
                           "VALUES (?, ?, 0, 0, ?)"),
            {title, areaId, db::nullIfZero(control)}, QStringLiteral("SectorID"));
    }
    // A party written straight into the table, with its account when `account` is set.
    qint64 party(const QString& title, qint64 type, qint64 sectorId, qint64 code,
                 qint64 control = 0, int discontinue = 0) {
        const qint64 id = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                           "PartyTypeID, AccountNo, "
                           "Discontinue, ShowIn, DrPercent) VALUES (?, ?, 1, ?, ?, ?, ?, 0, 0)"),
            {code, title, sectorId, type, code, discontinue}, QStringLiteral("PartyID"));
        if (control > 0) {
            detail(code, title, control);
            owner().execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, "
                                           "OpeningBal, DrAmount, CrAmount) "
                                           "VALUES (1, ?, 0, 0, 0)"),
                            {code});
        }
        return id;
    }

    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
    static QString status(const DataForm& f) { return f.stb_Message->currentMessage(); }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params);
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    db::RecordSet row(const QString& sql, const QVariantList& params = {}) {
        return conn().query(sql, params);
    }

    qint64 clinics_ = 0;
    qint64 consultants_ = 0;

private:
    struct {
        qint64 session = 0;
        qint64 cashParty = 0;
        QDate daily;
    } saved_;
};

} // namespace partytest
