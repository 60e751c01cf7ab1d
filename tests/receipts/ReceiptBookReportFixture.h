#pragma once

// The documents the receipt-book vouchers report reads: income and expense receipts, journal
// debits and credits of several types (the laboratory types among them) over two days and two
// sessions, a receipt of a patient the register does not hold, and two discharge bills with
// laboratory charge lines, one of them discharged thirty seconds before midnight.
#include "TestDatabase.h"

#include "platform/db/RecordSet.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace testsupport {

// The rows of a record set as "a|b|c" texts of the columns named, sorted with `sorted` (for the
// statements that name no order): a Null cell reads "-", a date its ISO day, a column of
// `textColumns` its text and any other a number (never "-0").
inline QStringList rowTexts(db::RecordSet rs, const QStringList& columns,
                            const QStringList& textColumns, bool sorted) {
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        rs.moveTo(i);
        QStringList cells;
        for (const QString& c : columns) {
            const QVariant v = rs.value(c);
            if (v.isNull())
                cells << QStringLiteral("-");
            else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                cells << v.toDate().toString(Qt::ISODate);
            else if (textColumns.contains(c, Qt::CaseInsensitive))
                cells << v.toString();
            else
                cells << QString::number(v.toDouble() + 0.0);
        }
        out << cells.join(QLatin1Char('|'));
    }
    if (sorted)
        out.sort();
    return out;
}

class ReceiptBookReportFixture : public DatabaseTest {
protected:
    static constexpr qint64 kAyesha = 12;
    static constexpr qint64 kBilal = 13;
    static constexpr qint64 kUnregistered = 99; // no row in the register
    static constexpr qint64 kConsultation = 3;  // 'ECG / Treatment' of the delivered types
    static constexpr qint64 kLab = 8;           // 'Laboratory'
    static constexpr qint64 kLab2 = 16;         // 'Laboratory 2'
    const QDate kDay1{2026, 3, 9};
    const QDate kDay2{2026, 3, 10};

    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        for (auto [pid, name] :
             {std::pair{kAyesha, "Ayesha Khan"}, std::pair{kBilal, "Bilal Shah"}})
            owner().execute(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, Type) "
                    "VALUES (?, ?, '30', 1, 0)"),
                {pid, QString::fromLatin1(name)});
        region_ = key("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('North', 0)",
                      "RegionID");
        const qint64 area = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Discontinue) VALUES "
                           "('Model Town', ?, 0)"),
            {region_}, QStringLiteral("AreaID"));
        const qint64 sector = key("INSERT INTO gen_SectorInfo (SectorTitle, ShowInReceipt, "
                                  "Discontinue) VALUES ('Doctors', 1, 0)",
                                  "SectorID");
        hina_ = party(810001, "Dr. Hina", sector, area);
        omar_ = party(810002, "Dr. Omar", sector, QVariant());
        morning_ = key("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Morning', 0)",
                       "ShiftID");
        night_ = key("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Night', 0)",
                     "ShiftID");

        // session, number, day, kind, doctor, patient, type, amount, concession, remarks
        document(1, 1, kDay1, "REC", hina_, kAyesha, kConsultation, 500, 0, "", 0, morning_);
        document(1, 2, kDay1, "REC", omar_, kUnregistered, kLab, 300, 0, "", 1, night_);
        document(1, 3, kDay1, "EXP", hina_, kAyesha, kConsultation, 100, 0, "Refund", 0, morning_);
        document(1, 4, kDay1, "REC", omar_, kAyesha, kConsultation, 50, 0, "", 0, morning_);
        document(2, 1, kDay2, "REC", hina_, kBilal, kConsultation, 500, 0, "", 0, morning_);
        document(2, 2, kDay2, "REC", hina_, kAyesha, kLab2, 150, 50, "", 0, morning_);
        document(1, 1, kDay1, "Dr", hina_, kAyesha, kLab2, 200, 0, "Panel lab", 0, morning_);
        document(1, 2, kDay2, "Cr", omar_, kBilal, kLab, 80, 0, "Waiver", 0, night_);

        // Two discharge bills: laboratory lines of 400 and 0 and a room line; a laboratory line
        // of 250 on a bill discharged at 23:59:30.
        bill(kBilal, hina_, morning_, QDateTime(kDay2, QTime(14, 30)),
             {{16, 400}, {16, 0}, {13, 600}});
        bill(kAyesha, omar_, night_, QDateTime(kDay2, QTime(23, 59, 30)), {{16, 250}});
    }

    qint64 key(const char* insert, const char* column) {
        return owner().insertReturningId(QString::fromLatin1(insert), {},
                                         QString::fromLatin1(column));
    }
    qint64 party(qint64 code, const char* title, qint64 sector, const QVariant& area) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, SectorID, AreaID, "
                           "PartyTypeID, "
                           "AccountNo, Discontinue) VALUES (?, ?, ?, ?, 2, ?, 0)"),
            {code, QString::fromLatin1(title), sector, area, code}, QStringLiteral("PartyID"));
    }
    void document(int session, int number, const QDate& day, const char* kind, qint64 doctor,
                  qint64 patient, qint64 type, double amount, double concession,
                  const char* remarks, int opd, qint64 shift) {
        const double total = amount - concession;
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, ShiftID, "
                "PatientID, PartyID, ReceiptTypeID, Amount, Concession, TotalAmount, DrPercent, "
                "DrAmount, NetAmount, Remarks, Type, OPD) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 50, ?, ?, ?, ?, ?)"),
            {day, number, session, shift, patient, doctor, type, amount, concession, total,
             total / 2, total / 2, QString::fromLatin1(remarks), QString::fromLatin1(kind), opd});
    }
    void bill(qint64 patient, qint64 doctor, qint64 shift, const QDateTime& discharged,
              std::initializer_list<std::pair<int, double>> lines) {
        const qint64 admit = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, ShiftID, "
                "PatientID, "
                "PartyID, TotalCharges, Type) VALUES (?, ?, ?, ?, ?, ?, 0, 'DISCHARGE')"),
            {++bills_, discharged.addDays(-3), discharged, shift, patient, doctor},
            QStringLiteral("AdmitID"));
        for (auto [charge, amount] : lines)
            owner().execute(
                QStringLiteral(
                    "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, "
                    "Amount) VALUES (?, ?, '', ?)"),
                {admit, charge, amount});
    }

    qint64 region_ = 0, hina_ = 0, omar_ = 0, morning_ = 0, night_ = 0;
    int bills_ = 0;
};

} // namespace testsupport
