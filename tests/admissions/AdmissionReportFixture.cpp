/*
 * Builds a small hospital in the test database, with amounts picked so that the expected sums can
 * be worked out by hand. SetUp does it in order of dependence: the working day first, then
 * doctors, rooms, a panel company, shifts and patients, then the admissions, receipts and medicine
 * sales that refer to them. Ids returned by the inserts are kept in the fixture's fields, so tests
 * compare against those and not against guessed numbers. Dates are counted back from today_, which
 * keeps the distances between stays, receipts and sales the same on whatever day the tests run.
 */
#include "AdmissionReportFixture.h"

#include "WorkingDay.h"

#include "frame/Settings.h"

#include <QStringList>

namespace admissiontest {

// Counts back from today_, so at(3, 10) is ten o'clock three days before the working date, and
// at(0, 23, 59, 30) is half a minute before its midnight. It needs today_ to be set, which SetUp
// does before the first admission is written.
QDateTime AdmissionReportData::at(int daysAgo, int hour, int minute, int second) const {
    return QDateTime(today_.addDays(-daysAgo), QTime(hour, minute, second));
}

void AdmissionReportData::SetUp() {
    // The base has to prepare the database before conn() is used. A fatal failure in there ends
    // only the function it happens in, so it is asked for afterwards; otherwise the inserts would
    // run on and bury the first error under later ones.
    DatabaseTest::SetUp();
    if (HasFatalFailure())
        return;
    auto& c = conn();
    const QDate today = QDate::currentDate();
    // The session spans a year either way, so the oldest row here, a receipt of 100 days ago,
    // still falls inside it. Its id is fixed at 1 because the admission, receipt and sale
    // statements below write SessionID 1 as a literal. today_ takes the date handed back here
    // rather than the calendar's.
    today_ = testsupport::openWorkingDay(c, {.from = today.addYears(-1),
                                             .to = today.addYears(1),
                                             .title = QStringLiteral("2026"),
                                             .sessionId = 1})
                 .date;
    const QString party =
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                       "Discontinue, ShowIn) VALUES (?, ?, 1, 3, 0, 0)");
    // Dr Amin's code is kept in a field next to the generated id, so a test can tell the two
    // apart; 210101 is a code and never a PartyID to join on.
    drAminCode = 210101;
    drAmin = c.insertReturningId(party, {drAminCode, QStringLiteral("Dr Amin")},
                                 QStringLiteral("PartyID"));
    drBashir = c.insertReturningId(party, {210102, QStringLiteral("Dr Bashir")},
                                   QStringLiteral("PartyID"));
    // The three rooms share the same two rates and differ in title and group. The room charges of
    // the stays are written separately and do not follow these rates: Bilal's is 800 although the
    // room's rate is 1000.
    const QString room =
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate, PRate, GID, Discontinue) "
                       "VALUES (?, 1000, 1200, ?, 0)");
    room101 = c.insertReturningId(room, {QStringLiteral("Room 101"), kGeneralWard},
                                  QStringLiteral("RoomID"));
    room102 = c.insertReturningId(room, {QStringLiteral("Room 102"), kPrivateRoom},
                                  QStringLiteral("RoomID"));
    room103 = c.insertReturningId(room, {QStringLiteral("Room 103"), kPrivateRoom},
                                  QStringLiteral("RoomID"));
    // Only Ali's admission names this company; the other stays pass a null there, so rows with and
    // without a panel company are both present.
    alpha = c.insertReturningId(
        QStringLiteral("INSERT INTO PanelCompany (PanelCompanyCode, PanelCompanyName, GID, "
                       "Discontinue) VALUES (5, 'Alpha Insurance', ?, 0)"),
        {kIndoorPanel}, QStringLiteral("PanelCompanyID"));
    const QString shift =
        QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES (?, 0)");
    dayShift = c.insertReturningId(shift, {QStringLiteral("Day")}, QStringLiteral("ShiftID"));
    nightShift = c.insertReturningId(shift, {QStringLiteral("Night")}, QStringLiteral("ShiftID"));

    // Patient numbers are given here and not generated, because the admissions, receipts and sales
    // below refer to 2, 3 and 4 directly. Age is text, which lets "6 months" stand beside "30".
    const QString patient =
        QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                       "PhoneNo, Address) VALUES (?, ?, ?, ?, ?, ?, ?)");
    c.execute(patient,
              {2, QStringLiteral("Ali Raza"), QStringLiteral("30"), 0, QStringLiteral("35202-1"),
               QStringLiteral("0300-1"), QStringLiteral("Mall Road")});
    // Bilal's missing phone and Chand's missing address are passed as null values, so a reader of
    // these rows meets gaps in different columns.
    c.execute(patient, {3, QStringLiteral("Bilal Khan"), QStringLiteral("6 months"), 0, QString(),
                        QVariant(), QStringLiteral("Canal View")});
    c.execute(patient, {4, QStringLiteral("Chand Bibi"), QStringLiteral("45"), 1, QString(),
                        QStringLiteral("0321-4"), QVariant()});

    // One mark for each bound column: 11 from AdmitVNo to Type, 21 fees from PackageFee to
    // HService4, and 4 totals, which makes 36. SessionID is the 37th column and is the literal 1
    // in the text. A column added to the list needs a mark here and a value in each row below.
    QStringList marks;
    for (int i = 0; i < 36; ++i)
        marks << QStringLiteral("?");
    // Values are matched to columns by position alone, and the amounts are plain numbers, so one
    // left out or swapped shifts its neighbours into the wrong columns. As a check on Ali's row,
    // its fees from PackageFee to HService4 add up to 5226, and its four totals are 0.
    const QString admit = QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, "
                                         "DischargeDate, ShiftID, PatientID, PartyID, AdmitBy, "
                                         "RoomID, PanelCompanyID, Remarks, Type, PackageFee, "
                                         "SurgeonFee, AssistantSurgeonFee, AnesthesiaFee, "
                                         "OTCharges, Visits, RoomCharges, AdmissionFee, Recovery, "
                                         "ECG, Sugar, Others, Labs, XRays, Pharmacy, "
                                         "OtherConsultant, BTProcedure, HService1, HService2, "
                                         "HService3, HService4, TotalCharges, TotalReceipts, "
                                         "Discount, Balance, SessionID) VALUES (%1, 1)")
                              .arg(marks.join(QStringLiteral(", ")));
    // Ali: every fee of the bill calculator set apart, so a sum that drops or repeats one shows.
    c.execute(admit, {1,
                      at(3, 10),
                      QVariant(),
                      nightShift,
                      2,
                      drAmin,
                      drBashir,
                      room101,
                      alpha,
                      QStringLiteral("Appendix"),
                      QStringLiteral("ADMIT"),
                      100,
                      2000,
                      300,
                      400,
                      600,
                      200,
                      1000,
                      500,
                      50,
                      7,
                      3,
                      20,
                      10,
                      6,
                      0,
                      15,
                      5,
                      1,
                      2,
                      3,
                      4,
                      0,
                      0,
                      0,
                      0});
    // Bilal: a stay begun late on the last day of the period.
    c.execute(admit, {2,
                      at(0, 23, 59, 30),
                      QVariant(),
                      dayShift,
                      3,
                      drBashir,
                      drAmin,
                      room102,
                      QVariant(),
                      QString(),
                      QStringLiteral("ADMIT"),
                      0,
                      0,
                      0,
                      0,
                      0,
                      100,
                      800,
                      500,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0});
    // Chand's first stay, closed by its discharge bill late on the discharge day.
    c.execute(admit, {3,
                      at(10, 9),
                      at(2, 18),
                      dayShift,
                      4,
                      drBashir,
                      drAmin,
                      room102,
                      QVariant(),
                      QString(),
                      QStringLiteral("ADMIT"),
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      500,
                      500,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0});
    // The bill repeats the patient, dates, shift, doctors and room of the admission row above and
    // differs in number, type and amounts. Its number 1 is also Ali's, so a number identifies a
    // row only together with its Type. The totals agree with each other, 5000 - 3000 - 200 = 1800,
    // but the fees add up to 7432, so a total read from the row cannot be mistaken for one summed
    // from the fees. The room charge of 4000 is 8 days at the admission's 500.
    c.execute(admit, {1,
                      at(10, 9),
                      at(2, 18),
                      dayShift,
                      4,
                      drBashir,
                      drAmin,
                      room102,
                      QVariant(),
                      QString(),
                      QStringLiteral("DISCHARGE"),
                      0,
                      1000,
                      200,
                      100,
                      300,
                      400,
                      4000,
                      500,
                      60,
                      70,
                      80,
                      90,
                      11,
                      12,
                      600,
                      9,
                      0,
                      0,
                      0,
                      0,
                      0,
                      5000,
                      3000,
                      200,
                      1800});
    // Chand again, since yesterday morning; Room 102 is Bilal's now, a room holds one open stay.
    c.execute(admit, {4,
                      at(1, 8),
                      QVariant(),
                      dayShift,
                      4,
                      drBashir,
                      drAmin,
                      room103,
                      QVariant(),
                      QString(),
                      QStringLiteral("ADMIT"),
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      500,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0});

    // Adds types 50 and 60, which differ in ExcludeRecovery: 1 for the deposit, 0 for pharmacy.
    // The receipts below also use types 3, 6 and 14, which this method does not insert.
    const QString type =
        QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, RDType, "
                       "ExcludeRecovery, Discontinue) VALUES (?, ?, 1, ?, 0)");
    c.execute(type, {kExcludedType, QStringLiteral("Refundable Deposit"), 1});
    c.execute(type, {kPharmacyType, QStringLiteral("Pharmacy"), 0});
    int vno = 0;
    // Numbers the receipts from 1 upwards in the order of the calls, as vno is captured by
    // reference and raised before use. The amount goes into both Amount and TotalAmount, so either
    // column gives the same sums.
    const auto receipt = [&](qint64 patientID, qint64 typeID, double amount, int daysAgo,
                             const char* kind = "REC") {
        c.execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, SessionID, PatientID, "
                "ReceiptTypeID, Amount, TotalAmount, Type) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
            {++vno, today_.addDays(-daysAgo), patientID, typeID, amount, amount,
             QString::fromLatin1(kind)});
    };
    // Ali's "REC" receipts come to 500 + 300 + 700 + 250 + 40 = 1790. Without the excluded type
    // that is 1090, and without the pharmacy receipt as well it is 840.
    receipt(2, 6, 500, 3);
    receipt(2, 3, 300, 2);
    receipt(2, kExcludedType, 700, 2);
    receipt(2, kPharmacyType, 250, 1);
    receipt(2, 14, 40, 0);
    // Same patient and type as the receipt of 300 above, so Type alone keeps it out: a sum that
    // overlooks it gives 399 instead of 300.
    receipt(2, 3, 99, 1, "EXP");
    // Paid 100 days ago, long before Bilal's admission of today, yet within the working session; a
    // filter by session alone would let it in.
    receipt(3, 3, 10, 100);
    // Chand's two receipts fall in different stays: 1000 on the day of the discharge and 400
    // today, after the readmission. Summed by patient without regard to dates they would give
    // 1400.
    receipt(4, 3, 1000, 2);
    receipt(4, 3, 400, 0);

    int sno = 0;
    // The customer is text: either a patient's number written out, such as "2", or a walk-in's
    // name. Sales and returns share one number series, and the caller states gross, discount and
    // cash as positive figures.
    const auto sale = [&](const char* kind, const QString& customer, double gross, double discount,
                          double cash, int daysAgo) {
        c.execute(QStringLiteral(
                      "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, GrossAmount, "
                      "SpecialDiscount, CashReceived, Type, CustomerName) VALUES (?, ?, 1, ?, ?, "
                      "?, ?, ?)"),
                  {++sno, today_.addDays(-daysAgo), gross, discount, cash,
                   QString::fromLatin1(kind), customer});
    };
    sale("SALES", QStringLiteral("2"), 1000, 100, 0, 1); // on account: 900 owed
    sale("SALES", QStringLiteral("2"), 500, 0, 500, 1);  // paid in cash at the counter
    sale("SALES", QStringLiteral("Walk-in Khan"), 300, 0, 0, 0);
    // The amount is positive here too, so only the type marks it as a return. Taken with its sign,
    // patient 2's account stands at 900 + 0 - 100 = 800.
    sale("SRETURN", QStringLiteral("2"), 100, 0, 0, 0); // returned, not paid back in cash
    // The setting is a global, so it is assigned on each SetUp and replaces what an earlier test
    // left. It has to name the same type id as the pharmacy receipt above for that receipt to be
    // recognised.
    gPharmacyReceiptIDs = {kPharmacyType};
}

} // namespace admissiontest
