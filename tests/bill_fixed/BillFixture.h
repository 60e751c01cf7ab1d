/*
 * Stores the rows a discharge bill refers to and builds the matching bill values in memory. SetUp
 * works in order of dependence: session and rights, accounts, doctors, rooms and patients, then
 * the admissions that name them, and last the two globals. admit and bill both take the admission
 * time from admittedAt, so the values of a bill agree with the stored stay. addDocument adds
 * receipts to the first patient's stay, and the remaining helpers read back what a save did or did
 * not write.
 */
#pragma once

// The database the fixed-field bill tests share: the current session with its working day, the
// hospital bill debit account, two doctors (one without a ledger account), the charge types'
// income account, a room, two patients each admitted and not yet discharged, and the user.
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "bill_fixed/BillSave.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"

#include <QDateTime>

namespace {

// The second room has no constant: its id 4 is written out in SetUp and again in bill, and these
// must change together.
constexpr qint64 kBillSession = 2;
constexpr qint64 kBillDebit = 120501;
constexpr qint64 kBillDoctor = 7; // "Dr. Amna Riaz", account 120007
constexpr qint64 kBillDoctorAccount = 120007;
constexpr qint64 kDoctorWithoutAccount = 8; // "Dr. Bilal Shah"
constexpr qint64 kBillIncome = 410001;      // delivered: "Counter Receipts Income"
constexpr qint64 kBillPatient = 10;
constexpr qint64 kOtherBillPatient = 11;
constexpr qint64 kBillRoom = 3;

class BillFixture : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The table is emptied first so that session 2, opened next, does not stand beside
        // sessions already stored.
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        // The working day is the date on which bill discharges the patient; moving one means
        // moving the other.
        day = testsupport::openWorkingDay(conn(),
                                          {.date = QDate(2026, 3, 2), .sessionId = kBillSession});
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        // Both accounts are detail accounts under 120000 and differ only in number and title.
        const QString account =
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                           "AccountNature, ParentAccount, AccountLevel) "
                           "VALUES (?, ?, 'ASSESTS', 'Detail', 120000, 3)");
        conn().execute(account, {kBillDebit, QStringLiteral("Patients Bills Receivable")});
        conn().execute(account, {kBillDoctorAccount, QStringLiteral("Dr. Amna Riaz")});
        const QString party = QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, "
                                             "PartyTitle, AccountNo, Discontinue, ShowIn) "
                                             "VALUES (?, ?, ?, ?, 0, 0)");
        conn().execute(party, {kBillDoctor, kBillDoctorAccount, QStringLiteral("Dr. Amna Riaz"),
                               kBillDoctorAccount});
        // The empty QVariant stores NULL as AccountNo. This doctor has a party code, 120008, but
        // no ledger account behind it.
        conn().execute(
            party, {kDoctorWithoutAccount, 120008, QStringLiteral("Dr. Bilal Shah"), QVariant()});
        conn().execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = ? WHERE "
                                      "ChargesID BETWEEN 2 AND 21 OR ChargesID BETWEEN 31 AND 35"),
                       {kBillIncome});
        conn().execute(QStringLiteral("INSERT INTO gen_RoomInfo (RoomID, RoomTitle, DefaultRate) "
                                      "VALUES (?, 'Room 3', 900)"),
                       {kBillRoom});
        conn().execute(QStringLiteral(
            "INSERT INTO gen_RoomInfo (RoomID, RoomTitle, DefaultRate) VALUES (4, 'Room 4', 900)"));
        const QString patient = QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)");
        conn().execute(patient, {kBillPatient, QStringLiteral("Ali O'Brien")});
        conn().execute(patient, {kOtherBillPatient, QStringLiteral("Sana Tariq")});
        // Runs after the rooms, the doctor and the patients are stored, since the admission row
        // names all three. Each patient gets a room of their own.
        admit(kBillPatient, kBillRoom, 1);
        admit(kOtherBillPatient, 4, 2);
        // These are globals, not members: they keep their values after a test ends, and each SetUp
        // sets them again.
        gHospitalBillDebitAccount = kBillDebit;
        gMyBusinessUnitID = 1;
    }

    // The patient's id serves as the seconds, which gives each stay its own time: patient 10 is
    // admitted at 10:30:10, patient 11 at 10:30:11. An id of 60 or more would make the QTime
    // invalid.
    static QDateTime admittedAt(qint64 patient) {
        return QDateTime(QDate(2026, 2, 27), QTime(10, 30, static_cast<int>(patient)));
    }
    // Leaves DischargeDate out, so the stay is open. The doctor is the one with an account,
    // whichever patient is given.
    void admit(qint64 patient, qint64 room, qint64 number) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, ShiftID, "
                "PatientID, "
                "PartyID, RoomID, RoomType, Type) VALUES (?, ?, ?, 0, ?, ?, ?, 'A/C', 'ADMIT')"),
            {number, admittedAt(patient), kBillSession, patient, kBillDoctor, room});
    }

    // A bill as the window gives it after Load: the stay's admission, discharged today at 14:00.
    static bill_fixed::BillValues bill(qint64 patient = kBillPatient) {
        bill_fixed::BillValues v;
        v.admitDate = admittedAt(patient);
        v.dischargeDate = QDateTime(QDate(2026, 3, 2), QTime(14, 0));
        v.sessionId = kBillSession;
        v.patientId = patient;
        v.doctorId = kBillDoctor;
        // Must name the room SetUp admitted the patient to. Any id other than kBillPatient is
        // taken for the second patient, here and in the name below.
        v.roomId = patient == kBillPatient ? kBillRoom : 4;
        v.roomType = QStringLiteral("A/C");
        v.patientText = QString::number(patient);
        v.patientName =
            patient == kBillPatient ? QStringLiteral("Ali O'Brien") : QStringLiteral("Sana Tariq");
        v.doctorName = QStringLiteral("Dr. Amna Riaz");
        // The number ending the remarks is this same 1.
        v.shownNumber = 1;
        v.remarks = bill_fixed::kBillRemarksPrefix + QStringLiteral("1");
        return v;
    }

    // A document of the patient's stay stored by a receipt window ('REC', 'EXP', 'Dr', 'Cr').
    qint64 addDocument(const QString& type, double amount = 100) {
        // MAX without GROUP BY gives one row even on an empty table, so the insert stores a
        // document in that case too: the first gets number 1, the next 2. The date, 28 February,
        // lies between the admission on the 27th and the discharge on 2 March.
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, Type, "
                           "TotalAmount, PatientID, SessionID) "
                           "SELECT COALESCE(MAX(ReceiptVNo), 0) + 1, ?, ?, ?, ?, ? "
                           "FROM data_ReceiptsInfo"),
            {QDate(2026, 2, 28), type, amount, kBillPatient, kBillSession},
            QStringLiteral("ReceiptID"));
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    // A bill's own row stands in the same table with Type 'DISCHARGE', so the filter on 'ADMIT' is
    // what picks the stay.
    QVariant stayDischarge(qint64 patient) {
        return conn().scalar(QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE "
                                            "Type = 'ADMIT' AND PatientID = ?"),
                             {patient});
    }
    // Nothing of a bill anywhere: no bill row, line, link, voucher or voucher line.
    void expectNothingWritten() {
        // SetUp's two admissions are in this table as well, hence the count by type. The tables
        // below are counted whole, so a test that stores rows in them beforehand cannot use this
        // check.
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
    }

    // Filled by SetUp once the base class has succeeded.
    testsupport::WorkingDay day;
};

} // namespace
