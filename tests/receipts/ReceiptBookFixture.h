#pragma once

// The database and the helpers the receipt book windows' tests share: a session and its day, a
// doctor with his account, a shift, a receipt type with a doctor's share, one registered
// patient, and the user holding every right on the receipt books.
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/RecordSet.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "receipts/ReceiptBookForm.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

constexpr qint64 kUser = 4711;
constexpr qint64 kPatient = 2;
constexpr qint64 kCashParty = 120001;   // delivered: "NET CASH SALE"
constexpr qint64 kTypeAccount = 410001; // delivered: "Counter Receipts Income"
constexpr qint64 kDoctorAccount = 210001;
constexpr qint64 kPlainType = 3;        // delivered: "ECG / Treatment", no doctor's share

class ReceiptBookFixture : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        today = QDate::currentDate();
        const QDate from(today.year(), 1, 1);
        conn().execute(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                                      "CurrentSession) VALUES (1, 'This year', ?, ?, 1)"),
                       {from, from.addYears(1).addDays(-1)});
        conn().execute(QStringLiteral("INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, 1)"),
                       {today});
        conn().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                      "ParentAccount, AccountLevel) VALUES (?, 'Dr. Amina Khan', 'LIABILITIES', "
                                      "'Detail', 210000, 3)"),
                       {kDoctorAccount});
        doctor = addDoctor(QStringLiteral("Dr. Amina Khan"), 25);
        otherDoctor = addDoctor(QStringLiteral("Dr. Omar Latif"), 150);
        shift = conn().insertReturningId(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle) VALUES ('Morning')"), {},
                                         QStringLiteral("ShiftID"));
        shareType = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, RDType, "
                           "CalculateDrPercent) VALUES ('Consultation', ?, 1, 1)"),
            {kTypeAccount}, QStringLiteral("ReceiptTypeID"));
        conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                                      "PhoneNo, Address) VALUES (?, 'Bilal Ahmed', '30', 1, '35202', '0300', "
                                      "'Street 4')"),
                       {kPatient});
        grant('Q');
        gCurrentSessionID = 1;
        gSessionFrom = from;
        gSessionTo = from.addYears(1).addDays(-1);
        gDailyDate = today;
        gModifyBackDateVouchers = true;
        gAmountChangeInVouchers = 0;
        gShowDrPercentage = 1;
        gAutoPrint = false;
        gMyCashPartyAccount = kCashParty;
        gCashAccount = 110001;
        ui::setMainWindow(&mainWindow);
    }
    void TearDown() override {
        // The windows the case opened go with it (a window closed already is gone). Each is
        // hidden first, as closing does: hiding moves the focus, and a box that loses it must
        // still find the whole window behind its signals.
        for (const QPointer<QWidget>& w : opened) {
            if (w)
                w->hide();
            delete w.data();
        }
        opened.clear();
        ui::setMainWindow(nullptr);
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        DatabaseTest::TearDown();
    }

    void grant(char letter, qint64 user = kUser) {
        conn().execute(QStringLiteral("DELETE FROM sec_RightsObjects"));
        conn().execute(QStringLiteral("DELETE FROM LoginInfo"));
        const QString key = QStringLiteral("mnuRecBookVoucher");
        conn().execute(QStringLiteral("INSERT INTO sec_RightsObjects (ObjectId, MenuName, ObjectName) VALUES (1, ?, ?)"),
                       {ScrambleText(key, 40), ScrambleText(key, 40)});
        conn().execute(QStringLiteral("INSERT INTO LoginInfo (EmployeeCode, RightsString) VALUES (?, ?)"),
                       {user, ScrambleText(QString(QLatin1Char(letter)), 1)});
        login::LoginManager::instance().SetSession(&conn(), user, QStringLiteral("test"));
    }
    qint64 addDoctor(const QString& title, double percent) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo, DrPercent) "
                           "VALUES (?, 3, 2, ?, ?)"),
            {title, kDoctorAccount, percent}, QStringLiteral("PartyID"));
    }
    // A receipt stored by another window: its kind and number in session 1.
    qint64 addStored(const QString& type, qint64 number, const QDate& date = {}) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, ShiftID, BUID, "
                           "PatientID, PartyID, ReceiptTypeID, Amount, TotalAmount, NetAmount, Type) "
                           "VALUES (?, ?, 1, ?, 1, ?, ?, ?, 100, 100, 100, ?)"),
            {date.isValid() ? date : today, number, shift, kPatient, doctor, kPlainType, type},
            QStringLiteral("ReceiptID"));
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    void expectLedgerSound() { EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{}); }

    template <typename Window>
    Window* openWindow() {
        auto* f = testsupport::openShown<Window>();
        opened.push_back(f);
        return f;
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Saves and expects it stored; the key of the receipt shown.
    qint64 save(receipts::ReceiptBookForm* f) {
        click(f->cmd_New);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        expectLedgerSound();
        return f->navigation().currentKey;
    }
    db::RecordSet receipt(qint64 id) {
        return conn().query(QStringLiteral("SELECT * FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {id});
    }
    QString voucherNo(const QVariant& id) {
        return conn().scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = ?"), {id}).toString();
    }
    QList<int> logActions(qint64 id) {
        QList<int> out;
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT LogAction FROM data_ReceiptsInfoLog WHERE ReceiptID = ? ORDER BY LogID"), {id});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << int(rs.integer(QStringLiteral("LogAction")));
        return out;
    }

    QDate today;
    qint64 doctor = 0;
    qint64 otherDoctor = 0;
    qint64 shift = 0;
    qint64 shareType = 0;
    QWidget mainWindow;
    QList<QPointer<QWidget>> opened;
};

} // namespace
